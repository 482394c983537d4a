# A mailbox session's user played from a script (no widgets).
add_library(velmora_scripted_user STATIC ${CMAKE_CURRENT_LIST_DIR}/ScriptedMailboxUser.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/ScriptedMailboxUser.h)
target_include_directories(velmora_scripted_user PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_scripted_user PUBLIC velmora_session)
