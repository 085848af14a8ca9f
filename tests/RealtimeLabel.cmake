# Included by ctest after the e2e tests are discovered: the duels and chats on wall time get the
# label realtime besides e2e (tests/CMakeLists.txt names them).
if(tests_e2e_realtime)
    set_tests_properties(${tests_e2e_realtime} PROPERTIES LABELS "e2e;realtime")
endif()
