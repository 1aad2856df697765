// The fonts of a PDF document: each font file the printed text used, embedded once as a
// TrueType subset of the glyphs drawn, with a ToUnicode map so that the text can be
// searched and copied; each size of it a font resource whose widths are the advances the
// page's text was laid out with.
#pragma once

#include "gdi/font.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace w16 {

class PdfObjects;

class PdfFontSet {
  public:
    PdfFontSet();
    ~PdfFontSet();
    PdfFontSet(const PdfFontSet&) = delete;
    PdfFontSet& operator=(const PdfFontSet&) = delete;

    // The resource (F0, F1 ...) for text in the realised font; -1 when its file cannot
    // be read as a TrueType font.
    int resource(const RealFont& font);
    // The two-byte code of the character in the resource's font; its width there becomes
    // the advance given (pixels at the resource's size) the first time.
    std::uint16_t code(int resource, unsigned char c, int advancePx);
    // The advance of a code in the resource's widths, in pixels.
    double advance(int resource, std::uint16_t code) const;
    double size(int resource) const { return m_instances[static_cast<std::size_t>(resource)].size; }
    bool emboldened(int resource) const {
        return m_instances[static_cast<std::size_t>(resource)].bold;
    }

    // Writes every font; the object number of each resource's font dictionary, by resource.
    std::vector<int> write(PdfObjects& pdf);

  private:
    struct File;
    struct Instance {
        std::size_t file;
        double size;
        bool bold;
        std::map<std::uint16_t, double> widths; // per code, in thousandths of the size
    };
    struct Library;
    std::unique_ptr<Library> m_library;
    std::vector<std::unique_ptr<File>> m_files;
    std::vector<Instance> m_instances;
    std::map<std::tuple<std::string, int, double, bool>, int> m_byKey;
};

} // namespace w16
