# The status window and the trace log.
add_unit_test(NAME app_statusform WIDGET SOURCES StatusFormTest.cpp LIBS velmora_app)
add_unit_test(NAME app_traceform WIDGET SOURCES TraceFormTest.cpp LIBS velmora_app velmora_testsupport)
