// Test stand-in for a daemon program: writes its argument vector, one entry
// per line, to the file named by its first argument and exits with the status
// given by its second.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 99;
    FILE* out = fopen(argv[1], "w");
    if (!out)
        return 98;
    for (int i = 0; i < argc; ++i)
        fprintf(out, "%s\n", argv[i]);
    fclose(out);
    return atoi(argv[2]);
}
