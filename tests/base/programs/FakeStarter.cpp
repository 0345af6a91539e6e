// Test stand-in for a daemon starter: writes its argument vector, one entry
// per line, to the file named by TG_TEST_STARTER_LOG, checks the "--"
// separator and then executes the rest of the vector.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* log = getenv("TG_TEST_STARTER_LOG");
    if (log) {
        FILE* out = fopen(log, "w");
        if (!out)
            return 97;
        for (int i = 0; i < argc; ++i)
            fprintf(out, "%s\n", argv[i]);
        fclose(out);
    }
    if (argc < 3 || strcmp(argv[1], "--") != 0)
        return 96;
    execv(argv[2], argv + 2);
    return 95;
}
