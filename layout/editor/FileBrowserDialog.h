#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tavrin
{

/**
    The tool box's load and save dialog: a file browser with a cancel and an accept
    button, drawn over the layout (the builder's overlay owns it) on a half-transparent
    shade, so the layout shows through.

    With the browser flag warnAboutOverwriting, a save to a file that exists first asks
    whether to overwrite it (the framework's own question, which its bare file browser
    does not ask); the accept action runs only when the user agrees, and the dialog stays
    open when they do not.

    @code
    auto dialog = std::make_unique<FileBrowserDialog> ("Cancel", "Load", 1 + 4, lastLocation,
                                                       FileBrowserDialog::makeXmlFileFilter());
    dialog->setAcceptAction ([...] { ... dialog->getChosenFile() ... });
    builder.showOverlay (std::move (dialog));
    @endcode

    @see ToolBox
*/
class FileBrowserDialog  : public juce::Component,
                           public juce::FileBrowserListener
{
public:
    FileBrowserDialog (const juce::String& cancelText, const juce::String& acceptText, int browserFlags,
                       const juce::File& initialFile, std::unique_ptr<juce::FileFilter> filter);
    ~FileBrowserDialog() override;

    /** "*.xml" files in every folder, described as "XML files". */
    static std::unique_ptr<juce::FileFilter> makeXmlFileFilter();

    void setAcceptAction (std::function<void()> action);
    void setCancelAction (std::function<void()> action);

    /** What the accept button does: runs the accept action, after the question when the
        chosen file would be overwritten. A double-clicked file does the same. */
    void accept();

    /** The browser's first selected file. */
    juce::File getChosenFile() const;

    juce::FileBrowserComponent& getBrowser() noexcept   { return *browser; }
    juce::TextButton& getAcceptButton() noexcept        { return acceptButton; }
    juce::TextButton& getCancelButton() noexcept        { return cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override;

private:
    std::unique_ptr<juce::FileFilter> fileFilter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    juce::TextButton cancelButton;
    juce::TextButton acceptButton;
    std::function<void()> acceptAction;
    bool warnAboutOverwriting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileBrowserDialog)
};

} // namespace tavrin
