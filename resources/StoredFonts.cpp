#include "resources/StoredFonts.h"

namespace StoredFonts
{

juce::Typeface::Ptr createTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

namespace
{
    struct FontRelease  : private juce::DeletedAtShutdown
    {
        explicit FontRelease (juce::Font& f) : font (f) {}

        // A font by name and style only holds no typeface, and making it does not bring
        // back the framework's typeface cache, which may be gone by now.
        ~FontRelease() override
        {
            font = juce::Font (font.getTypefaceName(), font.getTypefaceStyle(), font.getHeight());
        }

        juce::Font& font;
    };
}

void releaseAtShutdown (juce::Font& font)
{
    new FontRelease (font);   // the framework deletes it at shutdown
}

} // namespace StoredFonts
