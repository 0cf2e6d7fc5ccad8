# The script debugger's port reads HTTP request heads and WebSocket frames from any local program.
calderwave_fuzz_target(fuzz_script_debugger_requests ${CMAKE_CURRENT_LIST_DIR}/ScriptDebuggerRequestsFuzz.cpp DEPENDS calderwave_maquillage)
