#include "app/StoredLayoutResources.h"

#include "layout/engine/ResourceProvider.h"
#include "resources/ResourceStore.h"

namespace
{
    /** The resources stored in the program. Their bytes are static and never move, as the
        image cache that keys pictures by the address of their bytes needs. */
    class StoredResourceProvider  : public tavrin::ResourceProvider
    {
    public:
        tavrin::StoredResource findResource (const juce::String& name) const override
        {
            int size = 0;
            const auto* data = ResourceStore::findResource (name.toRawUTF8(), size);
            return { data, size };
        }

        juce::StringArray listResourceNames() const override
        {
            return juce::StringArray (ResourceStore::resourceNames, ResourceStore::namedResourceListSize);
        }
    };
}

void StoredLayoutResources::prepareLayoutEngine()
{
    static const StoredResourceProvider provider;
    static bool prepared = false;

    if (prepared)
        return;

    prepared = true;
    tavrin::setResourceProvider (&provider);
}
