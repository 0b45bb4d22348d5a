// The one source of the target that compiles the test framework's precompiled header, which
// every test program reuses.
