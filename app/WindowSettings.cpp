#include "app/WindowSettings.h"

#include "platform/Platform.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace WindowSettings
{

namespace
{
    const char* const firstOpenKey = "firstopen";
    const char* const languageKey = "lan";
    const char* const onOpenKey = "onopen";

    const juce::StringArray& ourKeys()
    {
        static const juce::StringArray keys { languageKey, onOpenKey, firstOpenKey };
        return keys;
    }

    /** The key's value when it is a stored boolean; missing reads as false, and
        anything that is not "0" or "1" gives the fallback. */
    bool readBoolean (const juce::PropertiesFile& store, const char* key, bool fallback)
    {
        if (! store.containsKey (key))
            return false;

        const auto text = store.getValue (key);

        if (text == "1")
            return true;

        if (text == "0")
            return false;

        juce::Logger::writeToLog (juce::String ("settings: \"") + key + "\" is not a boolean, using the default");
        return fallback;
    }

    juce::StringPairArray cleanContent (const Values& values)
    {
        juce::StringPairArray content (false);
        content.set (languageKey, values.languageEnglish ? "1" : "0");
        content.set (onOpenKey, values.onOpen ? "1" : "0");
        content.set (firstOpenKey, "1");
        return content;
    }

    //==============================================================================
    /** What a look at the settings file found. */
    enum class FileState
    {
        absent,     ///< no file: nothing to read
        clean,      ///< our keys, once each, with boolean values: exactly what we write
        untidy,     ///< readable, but holding more than that: rewritten at exit
        corrupt     ///< not to be read at all
    };

    struct Inspection
    {
        FileState state;
        juce::String problem;    ///< why it is not clean; empty when it is
    };

    /** Checks the structure of the file's text without building anything from it, so that
        the framework's reader, which follows nested elements by recursion and expands the
        entities of a document type (external ones read from files), only ever sees text
        that is bounded in both. Gives why the text may not be read, or an empty text. */
    juce::String checkStructure (const char* text, size_t size)
    {
        size_t i = 0;

        const auto startsWith = [&] (size_t at, const char* prefix)
        {
            const auto length = std::strlen (prefix);
            return at + length <= size && std::memcmp (text + at, prefix, length) == 0;
        };

        // The position just after the next occurrence of end at or after from, or size
        // when there is none.
        const auto after = [&] (size_t from, const char* end) -> size_t
        {
            const auto length = std::strlen (end);

            for (auto at = from; at + length <= size; ++at)
                if (std::memcmp (text + at, end, length) == 0)
                    return at + length;

            return size + 1;
        };

        // An entity reference at `at` (which holds '&'): the predefined five and
        // character references only. Gives the position after it, or 0 when it is none.
        const auto afterEntity = [&] (size_t at) -> size_t
        {
            for (const auto* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
                if (startsWith (at, name))
                    return at + std::strlen (name);

            if (! startsWith (at, "&#"))
                return 0;

            auto pos = at + 2;
            const bool hex = pos < size && text[pos] == 'x';
            pos += hex ? 1 : 0;
            const auto digitsStart = pos;

            while (pos < size && pos - digitsStart < 8
                   && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[pos]) >= 0
                           : (text[pos] >= '0' && text[pos] <= '9')))
                ++pos;

            return pos > digitsStart && pos < size && text[pos] == ';' ? pos + 1 : 0;
        };

        if (startsWith (0, "\xef\xbb\xbf"))
            i = 3;

        while (i < size && juce::CharacterFunctions::isWhitespace (text[i]))
            ++i;

        if (i >= size || text[i] != '<')
            return "it does not start with a tag";

        int depth = 0;

        while (i < size)
        {
            if (text[i] == '&')
            {
                const auto next = afterEntity (i);

                if (next == 0)
                    return "it holds an entity that is not one of the predefined ones";

                i = next;
                continue;
            }

            if (text[i] != '<')
            {
                ++i;
                continue;
            }

            if (startsWith (i, "<!--"))
            {
                i = after (i + 4, "-->");
            }
            else if (startsWith (i, "<![CDATA["))
            {
                if (depth == 0)
                    return "it holds character data outside its element";

                i = after (i + 9, "]]>");
            }
            else if (startsWith (i, "<!"))
            {
                return "it holds a document type or a declaration";
            }
            else if (startsWith (i, "<?"))
            {
                i = after (i + 2, "?>");
            }
            else if (startsWith (i, "</"))
            {
                if (--depth < 0)
                    return "it closes more elements than it opens";

                i = after (i + 2, ">");
            }
            else
            {
                // A start tag: up to its '>', which may not sit inside a quoted value.
                char quote = 0;
                auto pos = i + 1;

                for (; pos < size; ++pos)
                {
                    const auto c = text[pos];

                    if (c == '&')
                    {
                        const auto next = afterEntity (pos);

                        if (next == 0)
                            return "it holds an entity that is not one of the predefined ones";

                        pos = next - 1;
                    }
                    else if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                    {
                        quote = c;
                    }
                    else if (c == '<')
                    {
                        return "it holds a broken tag";
                    }
                    else if (c == '>')
                    {
                        break;
                    }
                }

                if (pos >= size)
                    return "it ends inside a tag";

                if (text[pos - 1] != '/' && ++depth > maximumNesting)
                    return "its elements nest deeper than " + juce::String (maximumNesting);

                i = pos + 1;
            }

            if (i > size)
                return "it ends inside a comment, a declaration or a tag";
        }

        if (depth != 0)
            return "it ends inside an element";

        return {};
    }

    /** Whether the properties document holds our keys once each with boolean values and
        nothing else; gives what else it holds, or an empty text. */
    juce::String checkContent (const juce::XmlElement& document)
    {
        juce::StringArray seen;

        for (auto* e : document.getChildIterator())
        {
            if (e->isTextElement())
            {
                if (e->getText().trim().isNotEmpty())
                    return "it holds text between its entries";

                continue;
            }

            const auto name = e->getStringAttribute ("name");
            const auto value = e->getStringAttribute ("val");

            if (! e->hasTagName ("VALUE") || e->getNumAttributes() != 2 || e->getNumChildElements() != 0
                 || ! e->hasAttribute ("name") || ! e->hasAttribute ("val"))
                return "it holds an entry that the program does not write";

            if (! ourKeys().contains (name))
                return "it holds the key \"" + name + "\"";

            if (seen.contains (name))
                return "it holds the key \"" + name + "\" twice";

            if (value != "0" && value != "1")
                return "\"" + name + "\" is not a boolean";

            seen.add (name);
        }

        return {};
    }

    Inspection inspect (const juce::File& file)
    {
        if (file == juce::File())
            return { FileState::absent, {} };

        juce::MemoryBlock bytes;

        switch (platform::readSmallRegularFile (file, maximumFileSize, bytes))
        {
            case platform::SmallFile::read:        break;
            case platform::SmallFile::missing:     return { FileState::absent, {} };
            case platform::SmallFile::notRegular:  return { FileState::corrupt, "it is not a regular file" };
            case platform::SmallFile::tooLarge:    return { FileState::corrupt, "it is larger than " + juce::String ((juce::int64) maximumFileSize) + " bytes" };
            case platform::SmallFile::unreadable:  return { FileState::corrupt, "it cannot be read" };
        }

        const auto* text = static_cast<const char*> (bytes.getData());

        if (! juce::CharPointer_UTF8::isValidString (text, (int) bytes.getSize()))
            return { FileState::corrupt, "it is not UTF-8 text" };

        if (auto problem = checkStructure (text, bytes.getSize()); problem.isNotEmpty())
            return { FileState::corrupt, problem };

        const auto document = juce::parseXMLIfTagMatches (juce::String::fromUTF8 (text, (int) bytes.getSize()), "PROPERTIES");

        if (document == nullptr)
            return { FileState::corrupt, "it is not a properties file" };

        if (auto problem = checkContent (*document); problem.isNotEmpty())
            return { FileState::untidy, problem };

        return { FileState::clean, {} };
    }

    bool renameFile (const juce::File& from, const juce::File& to)
    {
        // A plain rename: unlike a move through the framework, it never falls back to
        // copying, which would open a FIFO and wait.
        std::error_code error;
        std::filesystem::rename (std::filesystem::u8path (from.getFullPathName().toRawUTF8()),
                                 std::filesystem::u8path (to.getFullPathName().toRawUTF8()), error);
        return ! error;
    }
}

juce::PropertiesFile::Options createOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";

    // The folder that holds "ZRV51" in the roaming application-data folder: the roaming
    // folder itself, so the file sits directly in it.
    options.folderName = platform::roamingAppDataFolder().getChildFile ("ZRV51").getParentDirectory().getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    return options;
}

std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options)
{
    const auto file = options.getDefaultFile();
    const auto inspection = inspect (file);

    if (inspection.state != FileState::corrupt)
        return std::make_unique<juce::PropertiesFile> (file, options);

    juce::Logger::writeToLog ("settings: " + file.getFullPathName() + " is not read, as " + inspection.problem
                              + "; starting with the defaults, the file is rewritten at exit");

    // The framework's store reads its file as soon as it is made, and this one must not be
    // read. It is moved aside for that moment, so that the store starts empty under the
    // file's name, and put back at once: it stays as it was until the clean file replaces
    // it at exit (or until the next start, if the program is killed).
    const auto aside = file.getSiblingFile (file.getFileName() + ".unread").getNonexistentSibling (false);

    if (renameFile (file, aside))
    {
        auto store = std::make_unique<juce::PropertiesFile> (file, options);

        if (! renameFile (aside, file))
            juce::Logger::writeToLog ("settings: the unread file stays at " + aside.getFullPathName());

        return store;
    }

    // It cannot even be moved (the folder is not writable): a store that neither reads
    // nor saves anything, as the file could not be replaced anyway.
    juce::Logger::writeToLog ("settings: the unread file cannot be moved; the settings are not kept");
    return std::make_unique<juce::PropertiesFile> (juce::File(), options);
}

Values read (const juce::PropertiesFile& store)
{
    Values values;
    values.firstOpen = readBoolean (store, firstOpenKey, false);

    if (values.firstOpen)
    {
        values.languageEnglish = readBoolean (store, languageKey, Values().languageEnglish);
        values.onOpen = readBoolean (store, onOpenKey, Values().onOpen);
    }

    return values;
}

void write (juce::PropertiesFile& store, const Values& values)
{
    const auto content = cleanContent (values);
    const auto& stored = store.getAllProperties();

    // Key names are compared case-sensitively, as the store compares them.
    bool tidy = stored.size() <= content.size() && store.isValidFile();

    for (const auto& key : stored.getAllKeys())
        tidy = tidy && content.getAllKeys().contains (key);

    // What the store made of its file may hide what the file holds (a key given twice
    // is read once), so the file itself is looked at again.
    if (tidy)
    {
        const auto state = inspect (store.getFile()).state;
        tidy = state == FileState::clean || state == FileState::absent;
    }

    if (! tidy)
        store.clear();

    // setValue marks the store for saving only when a value changes, so a clean file
    // that already holds these values is left as it is.
    for (const auto& key : content.getAllKeys())
        store.setValue (key, content[key]);

    if (! tidy)
        store.setNeedsToBeSaved (true);
}

} // namespace WindowSettings
