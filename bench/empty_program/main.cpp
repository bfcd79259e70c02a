// The baseline of the cold-start benchmark: a C++ program that does nothing, built like the
// game (same compiler, flags and C++ runtime).
int main() { return 0; }
