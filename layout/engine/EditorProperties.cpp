/*
 * Builds the storage options of the layout editor's settings file and converts three settings
 * between their stored text and typed values. Each writer produces exactly the text its reader
 * accepts, so a write followed by a read gives back the same value.
 */
#include "layout/engine/EditorProperties.h"

namespace tavrin
{

namespace EditorProperties
{

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "tavrin_layout";
    options.filenameSuffix = ".settings";
    options.folderName = "TavrinCrest";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // No inter-process lock guards the file.
    options.processLock = nullptr;
    return options;
}

Placement readPlacement (juce::PropertySet& properties)
{
    // A missing key reads as empty text and so falls through to left.
    const auto text = properties.getValue (positionKey, {});

    if (text == "detached") return Placement::detached;
    if (text == "right")    return Placement::right;

    return Placement::left;
}

void writePlacement (juce::PropertySet& properties, Placement placement)
{
    properties.setValue (positionKey, placement == Placement::detached ? "detached"
                                    : placement == Placement::right    ? "right"
                                                                       : "left");
}

bool readAlwaysOnTop (juce::PropertySet& properties)
{
    // Case and spelling must match, so "True" or "1" read as false.
    return properties.getValue (alwaysOnTopKey, {}) == "true";
}

void writeAlwaysOnTop (juce::PropertySet& properties, bool onTop)
{
    properties.setValue (alwaysOnTopKey, onTop ? "true" : "false");
}

juce::Array<juce::Colour> readSwatches (juce::PropertySet& properties)
{
    juce::Array<juce::Colour> swatches;

    // A missing key, or text that does not parse as XML, gives null and so an empty result. Every
    // child is read, whatever its tag.
    if (auto xml = properties.getXmlValue (swatchesKey))
        for (auto* colour : xml->getChildIterator())
            swatches.add (juce::Colour ((juce::uint32) colour->getAllSubText().getHexValue32()));

    return swatches;
}

void writeSwatches (juce::PropertySet& properties, const juce::Array<juce::Colour>& swatches)
{
    // An existing element is reused, keeping its tag and attributes; only its children are
    // replaced.
    auto xml = properties.getXmlValue (swatchesKey);

    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("swatches");

    xml->deleteAllChildElements();

    for (const auto& swatch : swatches)
        xml->createNewChildElement ("colour")->addTextElement (swatch.toDisplayString (true));

    properties.setValue (swatchesKey, xml.get());
}

} // namespace EditorProperties

} // namespace tavrin
