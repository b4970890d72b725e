// Run before a program linked for node (tests, benchmarks): it sees the environment of the
// process (OVERHEAD_SOURCE_DIR and the like), as a native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
