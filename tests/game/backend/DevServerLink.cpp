// The dev-server fixture of the network tests, built into this test program too.
#include "platform/net/DevServerProcess.cpp"
