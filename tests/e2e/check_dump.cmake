# Checks the result of a scripted run: the screenshot exists and the dump holds a text.
if(NOT EXISTS "${SHOT}")
  message(FATAL_ERROR "no screenshot at ${SHOT}")
endif()
file(READ "${DUMP}" dump)
string(FIND "${dump}" "\"text\": \"${EXPECT}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the dump ${DUMP} does not show the text '${EXPECT}'")
endif()
