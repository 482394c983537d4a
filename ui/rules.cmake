# The options dialog's Rules tab and its rule dialog.
list(APPEND VELMORA_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RulesPage.cpp ${CMAKE_CURRENT_LIST_DIR}/RulesPage.h
  ${CMAKE_CURRENT_LIST_DIR}/RuleForm.cpp ${CMAKE_CURRENT_LIST_DIR}/RuleForm.h)
