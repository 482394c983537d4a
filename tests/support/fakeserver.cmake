# Scripted POP3 server for fault tests (faults a real server will not produce).
add_library(velmora_fakepop3 STATIC ${CMAKE_CURRENT_LIST_DIR}/FakePop3Server.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/FakePop3Server.h)
target_include_directories(velmora_fakepop3 PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_fakepop3 PUBLIC Qt6::Core Qt6::Network)
set_target_properties(velmora_fakepop3 PROPERTIES AUTOMOC ON)
