#include "resources/StoredFonts.h"

namespace StoredFonts
{

juce::Typeface::Ptr createTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

} // namespace StoredFonts
