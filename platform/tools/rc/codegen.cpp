/*
 * Turns compiled resources into the text of one C++ source file. Each resource becomes a numbered
 * byte array, and a table of entries then refers to the arrays by the same index, so both loops
 * must walk the resources in the same order. The icon bytes go into a section of their own,
 * outside that table, and an exported function returns the table's address.
 */
#include "codegen.h"

#include "icon_section.h"

#include <cstdio>

namespace w16::rc {

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        // Three octal digits are always written because an octal escape ends after three; a digit
        // that follows in the name stays separate. A newline before "7" gives \0127, read back as
        // newline and 7.
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Fills two initializers, number then name, of which one is unused: id 5 gives 5, nullptr and the
// name MAIN gives 0, "MAIN".
std::string idField(const ResourceId& id) {
    return id.name.empty() ? std::to_string(id.id) + ", nullptr" : "0, " + quoted(id.name);
}

void bytes(std::string& out, const std::vector<std::uint8_t>& data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 16 == 0) out += "\n   ";
        out += ' ';
        out += std::to_string(data[i]);
        out += ',';
    }
}

} // namespace

std::string generateSource(const std::vector<CompiledResource>& resources,
                           const std::string& scriptName) {
    std::string out;
    out +=
        "// Resources of " + scriptName + ", compiled by rc. Generated: edit the script instead.\n";
    out += "#include <w16/resources.h>\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const auto& data = resources[i].data;
        // C++ has no zero-length arrays, so an empty resource gets one dummy byte. Its table entry
        // still records size 0, since that is taken from r.data.
        out += "constexpr BYTE kData" + std::to_string(i) + "[" +
               std::to_string(data.empty() ? 1 : data.size()) + "] = {";
        if (data.empty())
            out += "0,";
        else
            bytes(out, data);
        out += "\n};\n";
    }
    if (resources.empty()) {
        out += "constexpr W16ResourceTable kTable = {0, nullptr};\n";
    } else {
        out += "\nconstexpr W16ResourceEntry kEntries[] = {\n";
        for (std::size_t i = 0; i < resources.size(); ++i) {
            const CompiledResource& r = resources[i];
            out += "    {" + idField(r.type) + ", " + idField(r.name) + ", kData" +
                   std::to_string(i) + ", " + std::to_string(r.data.size()) + "},\n";
        }
        out += "};\n\nconstexpr W16ResourceTable kTable = {" + std::to_string(resources.size()) +
               ", kEntries};\n";
    }
    std::vector<std::uint8_t> icons = iconSection(resources);
    if (!icons.empty()) {
        // Read from the file by shells (ExtractIcon); "used" keeps the unreferenced array.
        out += "\n__attribute__((section(\"w16_icons\"), used)) const BYTE kIcons[" +
               std::to_string(icons.size()) + "] = {";
        bytes(out, icons);
        out += "\n};\n";
    }
    out += "\n} // namespace\n\n";
    out += "extern \"C\" __attribute__((visibility(\"default\"))) const W16ResourceTable* "
           "w16_resource_table() {\n";
    out += "    return &kTable;\n}\n";
    return out;
}

} // namespace w16::rc
