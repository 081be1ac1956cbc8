/*
    Writes the stored-resource table from resources/manifest.txt at build time.

        ResourceTableGenerator MANIFEST RESOURCE_DIR OUTPUT_DIR [FILE=PATH ...]

    The manifest lists the stored files in table order, one path relative to RESOURCE_DIR a
    line; a line "@FILE" names a file the build makes, whose path comes as FILE=PATH on the
    command line. Each resource is named after its file: "logo3x.png" becomes "logo3x_png",
    "OpenSans-Regular.ttf" becomes "OpenSansRegular_ttf" (a dot turns into an underscore,
    other characters that cannot stand in an identifier are dropped).

    Output, in OUTPUT_DIR:
      ResourceStoreEntries.h   one byte pointer and size constant per resource
      ResourceStoreTable.cpp   the name list and the hash switch of the lookup
      ResourceDataNNN.cpp      the bytes of resource NNN, followed by one uncounted zero byte

    A file is rewritten only when its text changes, so a changed picture recompiles only
    its own data file. Two names with one hash, or a name that is not an identifier, stop
    the build: the lookup's switch relies on every stored name having a hash of its own.
*/

#include "resources/ResourceNameHash.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
    struct Entry
    {
        std::string name;
        fs::path file;
    };

    [[noreturn]] void fail (const std::string& message)
    {
        std::fprintf (stderr, "ResourceTableGenerator: %s\n", message.c_str());
        std::exit (1);
    }

    std::string trim (const std::string& s)
    {
        const auto first = s.find_first_not_of (" \t\r\n");

        if (first == std::string::npos)
            return {};

        return s.substr (first, s.find_last_not_of (" \t\r\n") - first + 1);
    }

    std::string identifierFor (const std::string& fileName)
    {
        std::string result;

        for (char c : fileName)
        {
            if (c == '.')
                result += '_';
            else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
                result += c;
        }

        if (result.empty() || (result[0] >= '0' && result[0] <= '9'))
            fail ("\"" + fileName + "\" does not make a valid resource name");

        return result;
    }

    std::string readFile (const fs::path& file)
    {
        std::ifstream in (file, std::ios::binary);

        if (! in)
            fail ("cannot read " + file.string());

        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    void writeIfChanged (const fs::path& file, const std::string& text)
    {
        std::error_code ec;

        if (fs::exists (file, ec) && readFile (file) == text)
            return;

        std::ofstream out (file, std::ios::binary | std::ios::trunc);
        out << text;

        if (! out)
            fail ("cannot write " + file.string());
    }

    std::string hex32 (std::uint32_t value)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "0x%08x", value);
        return buffer;
    }

    std::string indexText (size_t index)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%03zu", index);
        return buffer;
    }

    const char* const banner = "// Generated at build time from resources/manifest.txt by ResourceTableGenerator.\n"
                               "// Do not edit: change the files in resources/ and the manifest instead.\n\n";

    std::vector<Entry> readManifest (const fs::path& manifest, const fs::path& resourceDir,
                                     const std::map<std::string, fs::path>& builtFiles)
    {
        std::ifstream in (manifest);

        if (! in)
            fail ("cannot read " + manifest.string());

        std::vector<Entry> entries;
        std::set<std::string> names;
        std::map<std::uint32_t, std::string> hashes;
        std::string line;

        while (std::getline (in, line))
        {
            line = trim (line);

            if (line.empty() || line[0] == '#')
                continue;

            Entry entry;

            if (line[0] == '@')
            {
                const auto built = builtFiles.find (line.substr (1));

                if (built == builtFiles.end())
                    fail ("the manifest names the built file " + line + ", but no path was given for it");

                entry.file = built->second;
                entry.name = identifierFor (line.substr (1));
            }
            else
            {
                entry.file = resourceDir / line;
                entry.name = identifierFor (fs::path (line).filename().string());
            }

            if (! names.insert (entry.name).second)
                fail ("two files give the resource name " + entry.name);

            const auto hash = ResourceStore::hashResourceName (entry.name.c_str());
            const auto clash = hashes.emplace (hash, entry.name);

            if (! clash.second)
                fail ("the names " + clash.first->second + " and " + entry.name + " have the same hash");

            entries.push_back (entry);
        }

        return entries;
    }

    std::string dataSource (const Entry& entry, const std::string& bytes)
    {
        std::ostringstream out;
        out << banner << "#include \"resources/ResourceStoreEntries.h\"\n\n"
            << "namespace ResourceStore\n{\n\nstatic const unsigned char data[] =\n{\n";

        size_t column = 0;

        for (unsigned char byte : bytes)
        {
            const auto text = std::to_string ((unsigned) byte);
            out << text << ',';
            column += text.size() + 1;

            if (column > 110)
            {
                out << '\n';
                column = 0;
            }
        }

        // One zero byte after the content, not counted in the size, so a stored text can
        // be handed over as a zero-terminated string.
        out << "0\n};\n\nconst char* const " << entry.name << " = (const char*) data;\n\n}\n";
        return out.str();
    }

    std::string headerSource (const std::vector<Entry>& entries, const std::vector<size_t>& sizes)
    {
        std::ostringstream out;
        out << banner << "#pragma once\n\n"
            << "namespace ResourceStore\n{\n";

        for (size_t i = 0; i < entries.size(); ++i)
            out << "    extern const char* const " << entries[i].name << ";\n"
                << "    const int " << entries[i].name << "Size = " << sizes[i] << ";\n\n";

        out << "    /** The number of stored resources. */\n"
            << "    const int namedResourceListSize = " << entries.size() << ";\n"
            << "}\n";
        return out.str();
    }

    std::string tableSource (const std::vector<Entry>& entries)
    {
        std::ostringstream out;
        out << banner
            << "#include \"resources/ResourceStore.h\"\n\n"
            << "#include <cstring>\n\n"
            << "namespace ResourceStore\n{\n\n"
            << "const char* const resourceNames[namedResourceListSize] =\n{\n";

        for (auto& entry : entries)
            out << "    \"" << entry.name << "\",\n";

        out << "};\n\n"
            << "const char* findResource (const char* resourceNameUTF8, int& dataSizeInBytes)\n{\n"
            << "    dataSizeInBytes = 0;\n\n"
            << "    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)\n"
            << "        return nullptr;\n\n"
            << "    // The hash picks the only candidate; the name comparison after it keeps a\n"
            << "    // different name with the same hash from being taken for a stored one.\n"
            << "    switch (hashResourceName (resourceNameUTF8))\n    {\n";

        for (auto& entry : entries)
            out << "        case " << hex32 (ResourceStore::hashResourceName (entry.name.c_str())) << ":\n"
                << "            if (std::strcmp (resourceNameUTF8, \"" << entry.name << "\") != 0)\n"
                << "                return nullptr;\n"
                << "            dataSizeInBytes = " << entry.name << "Size;\n"
                << "            return " << entry.name << ";\n";

        out << "        default:\n"
            << "            return nullptr;\n"
            << "    }\n}\n\n}\n";
        return out.str();
    }
}

int main (int argc, char** argv)
{
    if (argc < 4)
        fail ("usage: ResourceTableGenerator MANIFEST RESOURCE_DIR OUTPUT_DIR [FILE=PATH ...]");

    const fs::path manifest (argv[1]), resourceDir (argv[2]), outputDir (argv[3]);
    std::map<std::string, fs::path> builtFiles;

    for (int i = 4; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        const auto equals = arg.find ('=');

        if (equals == std::string::npos)
            fail ("expected FILE=PATH, got " + arg);

        builtFiles[arg.substr (0, equals)] = arg.substr (equals + 1);
    }

    const auto entries = readManifest (manifest, resourceDir, builtFiles);
    std::vector<size_t> sizes;

    fs::create_directories (outputDir);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto bytes = readFile (entries[i].file);
        sizes.push_back (bytes.size());
        writeIfChanged (outputDir / ("ResourceData" + indexText (i) + ".cpp"), dataSource (entries[i], bytes));
    }

    writeIfChanged (outputDir / "ResourceStoreEntries.h", headerSource (entries, sizes));
    writeIfChanged (outputDir / "ResourceStoreTable.cpp", tableSource (entries));
    return 0;
}
