# The parsers of value texts: every builtin type, text searches, number texts and UTF-8 decoding.
calderwave_fuzz_target(fuzz_value_parsers ${CMAKE_CURRENT_LIST_DIR}/ValueParsersFuzz.cpp DEPENDS calderwave_lube)
