# Widget tests of the mail list window and the mail viewer.
foreach(t MailListModel MailListForm MailPropertyForm)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp)
    add_unit_test(NAME tst_${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${t}.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/MailSamples.h
                  LIBS velmora_ui velmora_testsupport Qt6::Network $<TARGET_NAME_IF_EXISTS:velmora_resources> WIDGET)
  endif()
endforeach()
