// Run before a program linked for node (tests, benchmarks): it sees the environment of the
// process (HOME, XDG_DATA_HOME and the like), as a native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
