# Widget tests of the Rules tab and of the rules in the mail list.
foreach(t RulesPage MailListRules)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp)
    add_unit_test(NAME tst_${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/MailSamples.h
                  LIBS velmora_ui velmora_testsupport WIDGET)
  endif()
endforeach()
