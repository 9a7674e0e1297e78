// A printer program for the LPT1 tests: appends its standard input to the
// file named by its first argument.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "ab");
  if (out == nullptr) return 1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) std::fwrite(buffer, 1, n, out);
  std::fclose(out);
  return 0;
}
