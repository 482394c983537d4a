# Scripted answers for message boxes and file dialogs, and a driver for modal
# dialogs under test.
if(VELMORA_WIDGETS)
  add_library(velmora_testsupport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedPrompter.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptedPrompter.h
    ${CMAKE_CURRENT_LIST_DIR}/ModalDriver.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalDriver.h)
  target_include_directories(velmora_testsupport PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_testsupport PUBLIC velmora_dialogs Qt6::Widgets)
endif()
