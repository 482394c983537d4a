# The mail list window, its model, view and drawing, and the mail viewer.
foreach(f MailTexts MailSigns MailListModel MailListHeader MailListDelegate MailListView
          MailListForm MailPropertyForm)
  list(APPEND VELMORA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${f}.cpp ${CMAKE_CURRENT_LIST_DIR}/${f}.h)
endforeach()
list(APPEND VELMORA_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MailFetcher.h)
