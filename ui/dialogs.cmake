# The configuration dialogs: options, account, program and password.
list(APPEND VELMORA_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HelpContext.cpp ${CMAKE_CURRENT_LIST_DIR}/HelpContext.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogFrame.cpp ${CMAKE_CURRENT_LIST_DIR}/DialogFrame.h
  ${CMAKE_CURRENT_LIST_DIR}/WrapLabel.cpp ${CMAKE_CURRENT_LIST_DIR}/WrapLabel.h
  ${CMAKE_CURRENT_LIST_DIR}/AccountForm.cpp ${CMAKE_CURRENT_LIST_DIR}/AccountForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ExTableForm.cpp ${CMAKE_CURRENT_LIST_DIR}/ExTableForm.h
  ${CMAKE_CURRENT_LIST_DIR}/PassForm.cpp ${CMAKE_CURRENT_LIST_DIR}/PassForm.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionForm.cpp ${CMAKE_CURRENT_LIST_DIR}/OptionForm.h)
