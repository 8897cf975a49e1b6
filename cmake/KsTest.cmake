# ks_add_test(name SOURCES a.cpp ... LIBS lib ...)
# One executable per test source, run by CTest offscreen with the source tree known,
# so tests can build their databases from install/'s schema.
function(ks_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS} ks_testsupport)
  # Test tables are easier to read with plain literals; the program itself stays strict.
  target_compile_options(${name} PRIVATE -UQT_NO_CAST_FROM_ASCII)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KS_SOURCE_DIR=${CMAKE_SOURCE_DIR};KS_PROGRAM_DIR=${KS_PROGRAM_DIR}"
    TIMEOUT 600)
endfunction()
