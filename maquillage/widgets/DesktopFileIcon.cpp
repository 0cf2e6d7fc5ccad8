#include "maquillage/widgets/DesktopFileIcon.h"

#include "base/vice/TextUtilities.h"

#include <gtk/gtk.h>

namespace maquillage
{
namespace
{

template <typename T>
struct GObjectDeleter
{
    void operator() (T* object) const { g_object_unref (object); }
};

template <typename T>
using GObjectPointer = std::unique_ptr<T, GObjectDeleter<T>>;

juce::String desktopIconThemeName()
{
    const char* const schemaName = "org.gnome.desktop.interface";
    auto* schemas = g_settings_schema_source_get_default();
    auto* schema = schemas != nullptr ? g_settings_schema_source_lookup (schemas, schemaName, TRUE) : nullptr;

    if (schema == nullptr || ! g_settings_schema_has_key (schema, "icon-theme"))
    {
        if (schema != nullptr)
            g_settings_schema_unref (schema);

        return "Adwaita";
    }

    g_settings_schema_unref (schema);
    GObjectPointer<GSettings> settings (g_settings_new (schemaName));
    auto* name = g_settings_get_string (settings.get(), "icon-theme");
    // The name comes from the user's desktop settings: bytes that are no valid UTF-8 name no theme.
    const auto text = vice::textFromOutside (name, vice::InvalidUtf8::refuse).value_or (juce::String());
    g_free (name);
    return text.isNotEmpty() ? text : juce::String ("Adwaita");
}

/** The file's own icon when it exists, else the icon of the content type its name suggests. */
GIcon* iconOf (const juce::String& path)
{
    GObjectPointer<GFile> file (g_file_new_for_path (path.toRawUTF8()));
    GObjectPointer<GFileInfo> info (g_file_query_info (file.get(), G_FILE_ATTRIBUTE_STANDARD_ICON, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));

    if (info != nullptr)
        if (auto* icon = g_file_info_get_icon (info.get()))
            return G_ICON (g_object_ref (icon));

    gboolean uncertain = FALSE;
    auto* type = g_content_type_guess (path.toRawUTF8(), nullptr, 0, &uncertain);
    auto* icon = g_content_type_get_icon (type);
    g_free (type);
    return icon;
}

juce::Image toImage (GdkPixbuf* pixbuf)
{
    const auto width = gdk_pixbuf_get_width (pixbuf);
    const auto height = gdk_pixbuf_get_height (pixbuf);
    const auto channels = gdk_pixbuf_get_n_channels (pixbuf);
    const auto stride = gdk_pixbuf_get_rowstride (pixbuf);
    const auto* pixels = gdk_pixbuf_read_pixels (pixbuf);

    if (gdk_pixbuf_get_bits_per_sample (pixbuf) != 8 || channels < 3)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* p = pixels + y * stride + x * channels;
            bitmap.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2], channels == 4 ? p[3] : (juce::uint8) 255));
        }
    }

    return image;
}

} // namespace

juce::Image loadDesktopFileIcon (const juce::String& path, int size)
{
    if (path.isEmpty() || size <= 0)
        return {};

    static const GObjectPointer<GtkIconTheme> theme = []
    {
        GObjectPointer<GtkIconTheme> made (gtk_icon_theme_new());
        gtk_icon_theme_set_custom_theme (made.get(), desktopIconThemeName().toRawUTF8());
        return made;
    }();

    GObjectPointer<GIcon> icon (iconOf (path));

    if (icon == nullptr)
        return {};

    GObjectPointer<GtkIconInfo> info (gtk_icon_theme_lookup_by_gicon (theme.get(), icon.get(), size, GTK_ICON_LOOKUP_FORCE_SIZE));

    if (info == nullptr)
        return {};

    GObjectPointer<GdkPixbuf> pixbuf (gtk_icon_info_load_icon (info.get(), nullptr));
    return pixbuf != nullptr ? toImage (pixbuf.get()) : juce::Image();
}

} // namespace maquillage
