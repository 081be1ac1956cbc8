#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Where the layout engine finds the resources stored in the program: images named by
    layout properties ("background-image", the image names of the items) and the list
    of stored names that the editor offers.

    The engine does not know the program's resource table. The application installs one
    provider at start-up, before it builds its first layout, and keeps it alive until
    the last layout is gone; tests install their own. Without a provider every name is
    unknown: images are null and the name list is empty.

    A provider hands out the stored bytes themselves, not copies: they must stay valid
    and unchanged for the life of the program, because the framework's image cache keys
    each decoded image by the address of its bytes, so that every stored image is
    decoded once and shared.

    Message thread only, like the rest of the engine.
*/
namespace tavrin
{

/** The bytes of one stored resource; null data and size 0 when there is none. */
struct StoredResource
{
    const void* data = nullptr;
    int size = 0;
};

class ResourceProvider
{
public:
    virtual ~ResourceProvider() = default;

    /** The stored bytes under a name (exact, case-sensitive), or an empty result. */
    virtual StoredResource findResource (const juce::String& name) const = 0;

    /** Every stored name, in table order. */
    virtual juce::StringArray listResourceNames() const = 0;
};

/** Installs the provider the engine reads from (not owned); null removes it. */
void setResourceProvider (const ResourceProvider* provider) noexcept;

/** The installed provider, or null. */
const ResourceProvider* getResourceProvider() noexcept;

/** The names of all stored resources, in table order (empty without a provider). */
juce::StringArray listEmbeddedResourceNames();

/** The stored image of that name through the framework's image cache, keyed by the
    address of its bytes: decoded on the first request, shared afterwards. A name that
    is empty or not stored, or bytes that are no image, give a null image and add
    nothing to the cache. */
juce::Image loadEmbeddedImage (const juce::String& name);

} // namespace tavrin
