// The process entry. The application shell arrives with its own module; until
// then the executable only proves that everything links.
int main() { return 0; }
