// What a device context draws on.
//
// The primitives only ever see a Device: a target surface, where device point (0, 0)
// lies on it, which part of the surface the device may touch, its resolution, and a
// place to report what changed. The screen, a window on the screen, a memory bitmap and
// a printer page are all Devices; a new kind needs no change to the drawing code.
#pragma once

#include "gdi/region.h"
#include "gdi/surface.h"

#include <w16/types.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace w16 {

class PageRecorder;

enum class DeviceKind : std::uint8_t { Display, Memory, Printer, Information };

class Device {
  public:
    virtual ~Device() = default;

    virtual DeviceKind kind() const = 0;
    // The surface drawn on, or nullptr when there is none (drawing then does nothing).
    virtual Surface* surface() = 0;
    // Where device point (0, 0) lies on the surface.
    virtual POINT origin() const { return {0, 0}; }
    // The part of the surface this device may change, in surface coordinates;
    // nullptr means all of it.
    virtual const Region* visibleRegion() const { return nullptr; }
    // Pixels per inch, both directions.
    virtual int dpi() const { return 96; }
    // Called with every surface rectangle a drawing call may have changed.
    virtual void damaged(const Rect&) {}
    // A device that keeps drawing calls as well as pixels (the printer); nullptr for most.
    virtual PageRecorder* recorder() { return nullptr; }
    // The sheet a printer prints on, in device pixels, and where the printable area (the
    // surface) lies on it; nullopt for devices that are not paper.
    struct Sheet {
        int width, height;
        POINT offset;
    };
    virtual std::optional<Sheet> sheet() const { return std::nullopt; }

    // Changes whenever origin, visible region or surface change, so that a device
    // context knows its cached clipping is stale.
    std::uint32_t generation() const { return m_generation; }

  protected:
    void changed() { ++m_generation; }

  private:
    std::uint32_t m_generation = 1;
};

// The virtual screen, or a window on it: an origin and a visible region that the window
// manager keeps current. Everything drawn is reported to the screen's damage list.
class DisplayDevice final : public Device {
  public:
    DisplayDevice(POINT origin, std::optional<Region> visible);
    DeviceKind kind() const override { return DeviceKind::Display; }
    Surface* surface() override;
    POINT origin() const override { return m_origin; }
    const Region* visibleRegion() const override { return m_visible ? &*m_visible : nullptr; }
    void damaged(const Rect& r) override;

    void setOrigin(POINT origin);
    // nullopt: the whole screen.
    void setVisibleRegion(std::optional<Region> visible);

  private:
    POINT m_origin;
    std::optional<Region> m_visible;
};

// A memory device: draws on whatever bitmap is selected into it.
class MemoryDevice final : public Device {
  public:
    explicit MemoryDevice(SurfacePtr surface) : m_surface(std::move(surface)) {}
    DeviceKind kind() const override { return DeviceKind::Memory; }
    Surface* surface() override { return m_surface.get(); }
    void select(SurfacePtr surface) {
        m_surface = std::move(surface);
        changed();
    }

  private:
    SurfacePtr m_surface;
};

} // namespace w16
