# add_unit_test(NAME name SOURCES ... LIBS ... [LABELS ...] [WIDGET]
#               [FIXTURES ...] [ENV ...] [TIMEOUT s])
# One executable per unit. WIDGET tests run on Qt's offscreen platform and are
# left out of builds without windows (-DVELMORA_WIDGETS=OFF). Tests keep the password
# key in a file unless they ask for the keyring, so no test touches a real keyring.
function(add_unit_test)
  cmake_parse_arguments(T "WIDGET" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES;ENV" ${ARGN})
  if(T_WIDGET AND NOT VELMORA_WIDGETS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(labels ${T_LABELS})
  if(T_WIDGET)
    list(APPEND labels widget)
  endif()
  if(NOT labels)
    set(labels unit)
  endif()
  set(env QT_QPA_PLATFORM=offscreen
          VELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          VELMORA_BINARY_DIR=${PROJECT_BINARY_DIR}
          VELMORA_KEY_BACKEND=file
          ${T_ENV})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}"
                       TIMEOUT ${T_TIMEOUT})
  if(T_FIXTURES)
    set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()
