# Runs the JVM test as the Java side would load the library, with the JVM's JNI checks on.
#   cmake -DJAVA=... -DCLASSPATH=... -DLIBDIR=... -DLIBNAME=... -DRES=... -DWORK=... -P run_jvm_test.cmake
# Fails on a non-zero exit, on any complaint of the JNI checks, and when the configuration
# entry point did not log its line.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${JAVA}" -Xcheck:jni "-Djava.library.path=${LIBDIR}" -cp "${CLASSPATH}"
                        jvmtest.Main "${RES}" "${WORK}/save/" "${LIBNAME}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the JVM test exited ${status}\n${err}")
endif()
string(REGEX MATCH "(WARNING|FATAL ERROR) in native method[^\n]*" complaint "${out}\n${err}")
if(complaint)
  message(FATAL_ERROR "the JNI checks complained: ${complaint}\n${err}")
endif()
if(NOT err MATCHES "config load end!")
  message(FATAL_ERROR "the configuration entry point logged nothing\n${err}")
endif()
