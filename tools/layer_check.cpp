// The stub program each layer's link check links the layer into (see CMakeLists.txt).
int main() { return 0; }
