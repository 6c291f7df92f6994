// A fuzz target's own -max_len, taken when its command line gives none: a large seed in the
// corpus would otherwise raise libFuzzer's input size to its own and slow every run down.
// libFuzzer reads its flags after LLVMFuzzerInitialize, so the flag added here counts.

#include <string>
#include <string_view>
#include <vector>

#define ZAZAV_STRING(x) #x
#define ZAZAV_VALUE(x) ZAZAV_STRING(x)

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-max_len=")) return 0;
  static std::string flag = "-max_len=" ZAZAV_VALUE(ZAZAV_FUZZ_MAX_LEN);
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.push_back(flag.data());
  args.push_back(nullptr);
  *argv = args.data();
  ++*argc;
  return 0;
}
