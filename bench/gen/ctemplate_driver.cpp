// The ctemplate peer of bench/gen/run.py: reads "name value" records separated by white
// space into one section dictionary, expands the template with it and writes the result.
//
// Usage: ctemplate_driver TEMPLATE DATA OUTPUT

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctemplate/template.h>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "ctemplate_driver: %s\n", what.c_str());
  return 1;
}

// The next run of non-blank characters at or after pos, or an empty string at the end.
std::string NextWord(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
    ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])))
    ++pos;
  return text.substr(start, pos - start);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4)
    return Fail("usage: ctemplate_driver TEMPLATE DATA OUTPUT");

  std::ifstream in(argv[2], std::ios::binary);
  if (!in)
    return Fail(std::string("cannot read ") + argv[2]);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  ctemplate::TemplateDictionary dictionary("items");
  std::size_t pos = 0;
  for (;;) {
    const std::string name = NextWord(data, pos);
    if (name.empty())
      break;
    const std::string value = NextWord(data, pos);
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0')
      return Fail("record " + name + " has no integer value");
    ctemplate::TemplateDictionary* row = dictionary.AddSectionDictionary("ITEMS");
    row->SetValue("NAME", name);
    row->SetIntValue("VALUE", number);
  }

  std::string output;
  if (!ctemplate::ExpandTemplate(argv[1], ctemplate::DO_NOT_STRIP, &dictionary, &output))
    return Fail(std::string("cannot expand ") + argv[1]);

  std::FILE* file = std::fopen(argv[3], "wb");
  if (!file)
    return Fail(std::string("cannot write ") + argv[3]);
  const bool written = std::fwrite(output.data(), 1, output.size(), file) == output.size();
  if (std::fclose(file) != 0 || !written)
    return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
