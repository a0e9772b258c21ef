// The one source of a precompiled header's donor target (cmake/SqBuildSpeed.cmake).
int main() { return 0; }
