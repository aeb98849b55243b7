# The unit tests' helpers, for the tests and the fuzz targets (which link
# the in-memory platform, platform_test, themselves): those of the files
# and the stops, then the in-process runs of the analyser and of TVNHIST,
# each a library of its own that links its program's layer, so that a test
# below a program links without it.
add_library(test_support STATIC ${CMAKE_SOURCE_DIR}/tests/test_support.cpp)
target_link_libraries(test_support PUBLIC platform_core GTest::gtest)
add_library(analyser_run STATIC ${CMAKE_SOURCE_DIR}/tests/analyser_run.cpp)
target_link_libraries(analyser_run PUBLIC analyser test_support)
add_library(history_run STATIC ${CMAKE_SOURCE_DIR}/tests/history_run.cpp)
target_link_libraries(history_run PUBLIC history test_support)
