# Access to the private dovecot of tests/fixtures (state file, per-test mailboxes).
add_library(velmora_dovecot_support STATIC ${CMAKE_CURRENT_LIST_DIR}/Dovecot.cpp
                                           ${CMAKE_CURRENT_LIST_DIR}/Dovecot.h)
target_include_directories(velmora_dovecot_support PUBLIC ${PROJECT_SOURCE_DIR})
