# Widget tests of the configuration dialogs.
foreach(t AccountForm ExTableForm PassForm OptionForm HelpContext)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp)
    add_unit_test(NAME tst_${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp
                  LIBS velmora_ui velmora_testsupport WIDGET)
  endif()
endforeach()
