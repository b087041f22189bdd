/*
 * Puts frames into an X11 window through the RENDER extension, leaving the scaling to the server.
 * updatePicture() uploads changed pixels to a small server-side picture whose transform maps
 * window pixels to picture pixels. drawPicture() scales that into an offscreen stage and
 * putPixels() lays finished pixels on it; both record their rectangles, and showFrame() copies
 * just those to the window and empties the list. showPixels() bypasses the stage and writes to the
 * window directly. Drawing requests may wait in xcb's buffer until a flush, and the server carries
 * them out in the order of the calls.
 */
#include "platform/XServerPresent.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <xcb/render.h>
#include <xcb/xcb.h>

namespace vo {

namespace {

// The connection is Qt's own and is never closed here. Null without a GUI application or when Qt
// runs on another platform than X11.
xcb_connection_t* connectionOf() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Frees an xcb reply at the end of the scope; a null one is fine, as free() ignores it. It must
// not be copied, or the reply would be freed twice.
template <typename Reply> struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
};

// Walks the reply's nested lists (screens, their depths, their visuals) to the first entry for the
// visual. A failed request and an unlisted visual both give 0.
xcb_render_pictformat_t askFormatOfVisual(xcb_connection_t* c, xcb_visualid_t visual) {
    Freed<xcb_render_query_pict_formats_reply_t> formats{
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr)};
    if (!formats.reply) return 0;
    for (auto screens = xcb_render_query_pict_formats_screens_iterator(formats.reply); screens.rem;
         xcb_render_pictscreen_next(&screens))
        for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
             xcb_render_pictdepth_next(&depths))
            for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
                 xcb_render_pictvisual_next(&visuals))
                if (visuals.data->visual == visual) return visuals.data->format;
    return 0;
}

// The RENDER format of a visual; 0 when the server names none. The server's list never changes: it is asked for
// once for each visual.
xcb_render_pictformat_t formatOfVisual(xcb_connection_t* c, xcb_visualid_t visual) {
    static std::mutex mutex;
    static std::map<std::pair<xcb_connection_t*, xcb_visualid_t>, xcb_render_pictformat_t> known;
    // Held during the request as well, so two threads do not ask for the same visual at once. The
    // key includes the connection because visual ids mean something only within one server.
    const std::lock_guard lock(mutex);
    const auto key = std::make_pair(c, visual);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    return known[key] = askFormatOfVisual(c, visual);
}

// RENDER's 16.16 fixed point, rounded to nearest: 0.5 becomes 32768 and 1.0 becomes 65536. The
// value's magnitude must stay below 32768 to fit.
xcb_render_fixed_t fixed(double v) { return static_cast<xcb_render_fixed_t>(std::lround(v * 65536.0)); }

// Compared exactly: a needless difference costs just one small transform request, while a
// tolerance would let the picture drift from its place.
bool sameMapping(const XServerPresent::Mapping& a, const XServerPresent::Mapping& b) {
    return a.scaleX == b.scaleX && a.offsetX == b.offsetX && a.scaleY == b.scaleY && a.offsetY == b.offsetY;
}

// A 32-bit pixmap in the server with the graphics context and the RENDER picture that draw into it and from it.
struct ServerPixmap {
    // Zero means "not made" for each of the three, which free() relies on.
    xcb_pixmap_t pixmap = 0;
    xcb_gcontext_t gc = 0;
    xcb_render_picture_t picture = 0;

    // Makes all three for `size` pixels beside `window`; false (nothing kept) when the server refuses the picture.
    bool make(xcb_connection_t* c, xcb_window_t window, QSize size, xcb_render_pictformat_t format,
              std::uint32_t valueMask, const std::uint32_t* values) {
        pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, 32, pixmap, window, static_cast<std::uint16_t>(size.width()),
                          static_cast<std::uint16_t>(size.height()));
        gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, 0, nullptr);
        picture = xcb_generate_id(c);
        // Only this request is checked, at the cost of a round trip. The server works in order, so
        // a pixmap it could not create also shows up here, as a picture on an unknown drawable.
        if (xcb_generic_error_t* error = xcb_request_check(
                c, xcb_render_create_picture_checked(c, picture, pixmap, format, valueMask, values))) {
            std::free(error);
            // The server made no picture under this id, so it must not be freed. The next line
            // calls this struct's own free(), which releases the other two.
            picture = 0;
            free(c);
            return false;
        }
        return true;
    }
    void free(xcb_connection_t* c) {
        if (picture) xcb_render_free_picture(c, picture);
        if (gc) xcb_free_gc(c, gc);
        if (pixmap) xcb_free_pixmap(c, pixmap);
        // Makes a second call do nothing.
        picture = gc = pixmap = 0;
    }
};

} // namespace

struct XServerPresent::Resources {
    // Borrowed from Qt. The destructor compares it with the current connection before it frees
    // anything.
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_render_pictformat_t format = 0;
    xcb_render_picture_t windowPicture = 0;
    xcb_gcontext_t windowGc = 0;
    ServerPixmap picture; // the small picture the server scales up
    // Size of the small picture in its own pixels; empty while there is none.
    QSize size;
    Mapping mapping;
    std::vector<std::uint32_t> rows; // one rectangle's rows, packed for a request
    // The window's size in device pixels when make() ran. It does not follow a resize; sendsTo()
    // tells when it no longer fits.
    QSize windowSize;
    // Where a frame is put together before it is shown: the window's size, made at the first frame.
    ServerPixmap stage;
    std::vector<xcb_rectangle_t> staged; // what the frame being put together holds

    void freePicture() {
        picture.free(connection);
        size = QSize();
    }
    void freeStage() {
        stage.free(connection);
        staged.clear();
    }
    // The protocol's rectangles have 16-bit fields, so callers pass only rectangles already
    // limited to the window.
    void addStaged(const QRect& r) {
        staged.push_back(xcb_rectangle_t{static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                                         static_cast<std::uint16_t>(r.width()),
                                         static_cast<std::uint16_t>(r.height())});
    }
};

// Returns null when there is no X11 connection, no native window yet, no RENDER or no suitable
// format, so the caller needs another way to draw. The handle is tested before winId() is called,
// because winId() would create the native window.
std::unique_ptr<XServerPresent> XServerPresent::make(QWindow& window) {
    xcb_connection_t* c = connectionOf();
    if (!c || xcb_connection_has_error(c) || !window.handle()) return nullptr;
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
    if (!render || !render->present) return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr)};
    Freed<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)};
    // Depth 32 is required because the pixmaps are made with that depth and share the window's
    // RENDER format, and because pixels are sent as 32-bit values.
    if (!geometry.reply || !attributes.reply || geometry.reply->depth != 32) return nullptr;
    auto r = std::make_unique<Resources>();
    r->connection = c;
    r->window = id;
    r->format = formatOfVisual(c, attributes.reply->visual);
    if (!r->format) return nullptr;
    r->windowPicture = xcb_generate_id(c);
    // Waits for the server's verdict. On failure only an id was used up, so there is nothing to
    // free on the server.
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_render_create_picture_checked(c, r->windowPicture, id, r->format, 0, nullptr))) {
        std::free(error);
        return nullptr;
    }
    r->windowGc = xcb_generate_id(c);
    xcb_create_gc(c, r->windowGc, id, 0, nullptr);
    r->windowSize = QSize(geometry.reply->width, geometry.reply->height);
    return std::unique_ptr<XServerPresent>(new XServerPresent(std::move(r)));
}

XServerPresent::XServerPresent(std::unique_ptr<Resources> resources) : r_(std::move(resources)) {}

XServerPresent::~XServerPresent() {
    // Without the application's connection the server has freed everything with it.
    if (connectionOf() != r_->connection) return;
    r_->freePicture();
    r_->freeStage();
    xcb_render_free_picture(r_->connection, r_->windowPicture);
    xcb_free_gc(r_->connection, r_->windowGc);
    // No later call may follow to send the requests above, so they are sent now.
    xcb_flush(r_->connection);
}

// False once the window has another native id or pixel size than at make(): the stage and the
// window's picture were made for that one window and size.
bool XServerPresent::sendsTo(const QWindow& window, QSize sizePx) const {
    return window.handle() && static_cast<xcb_window_t>(window.winId()) == r_->window && sizePx == r_->windowSize;
}

// Makes the stage at its first use and tries again on a later call if the server refused. A new
// pixmap's content is undefined, which is why showFrame() copies only the rectangles recorded as
// drawn.
bool XServerPresent::ensureStage() {
    return r_->stage.picture || r_->stage.make(r_->connection, r_->window, r_->windowSize, r_->format, 0, nullptr);
}

// Same size and mapping: nothing to do. Same size, new mapping: only the transform changes and the
// uploaded pixels stay. New size: the picture is made anew and its pixels are undefined until they
// are uploaded.
bool XServerPresent::ensurePicture(QSize size, const Mapping& mapping) {
    xcb_connection_t* c = r_->connection;
    if (r_->picture.picture && r_->size == size) {
        if (sameMapping(r_->mapping, mapping)) return true;
    } else {
        r_->freePicture();
        // The filter reads a pixel beyond the picture's edge with no weight; padding keeps it the edge's own.
        const std::uint32_t repeat = XCB_RENDER_REPEAT_PAD;
        if (!r_->picture.make(c, r_->window, size, r_->format, XCB_RENDER_CP_REPEAT, &repeat)) return false;
        static const char kBilinear[] = "bilinear";
        // The name is sent with its length and without the terminating zero, hence the minus one.
        xcb_render_set_picture_filter(c, r_->picture.picture, sizeof kBilinear - 1, kBilinear, 0, nullptr);
        r_->size = size;
    }
    // The matrix leads from window to picture: x' = scaleX * x + offsetX, and likewise for y. A
    // 960-pixel picture filling 1920 window pixels has scaleX 0.5, so the pixel centre at 100.5
    // reads at 50.25. The last row keeps the mapping free of perspective.
    const xcb_render_transform_t transform{fixed(mapping.scaleX),
                                           0,
                                           fixed(mapping.offsetX),
                                           0,
                                           fixed(mapping.scaleY),
                                           fixed(mapping.offsetY),
                                           0,
                                           0,
                                           fixed(1)};
    xcb_render_set_picture_transform(c, r_->picture.picture, transform);
    r_->mapping = mapping;
    return true;
}

bool XServerPresent::updatePicture(QSize size, const std::uint32_t* pixels, const std::vector<QRect>& parts,
                                   const Mapping& mapping) {
    // Positions in the requests are signed 16-bit numbers, hence the limit. `pixels` is the whole
    // picture with size.width() pixels to a row, whichever parts are wanted.
    if (!pixels || size.isEmpty() || size.width() > 32767 || size.height() > 32767) return false;
    if (xcb_connection_has_error(r_->connection)) return false;
    if (!ensurePicture(size, mapping)) return false;
    const QRect picture(QPoint(0, 0), size);
    for (const QRect& wanted : parts) {
        const QRect rect = wanted & picture;
        // The pointer is moved to the part's first pixel: in a picture 100 wide, left 10 and top 3
        // start at 3 * 100 + 10 = 310.
        if (!rect.isEmpty())
            putRows(r_->picture.pixmap, r_->picture.gc, rect,
                    pixels + std::size_t(rect.top()) * std::size_t(size.width()) + std::size_t(rect.left()),
                    size.width());
    }
    return true;
}

// Sends a rectangle to the same coordinates in the drawable, split into as many requests as its
// size needs. `first` is the rectangle's top left pixel and `stride` the source's row length in
// pixels. The rectangle must not be empty, since its row size is a divisor below; the callers
// check that.
void XServerPresent::putRows(std::uint32_t drawable, std::uint32_t gc, const QRect& rect, const std::uint32_t* first,
                             int stride) {
    xcb_connection_t* c = r_->connection;
    // A request holds at most this many bytes (in four-byte units, with BIG-REQUESTS when the server has it).
    // A broken connection answers 0.
    const std::size_t requestBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4;
    constexpr std::size_t kHeader = 24;
    const std::size_t rowBytes = std::size_t(rect.width()) * 4;
    // With a limit of 262140 bytes and rows of 1920 pixels (7680 bytes), 34 rows fit, so 1080 rows
    // take 32 requests.
    const std::size_t fit = requestBytes > kHeader ? (requestBytes - kHeader) / rowBytes : 1;
    // At least one row per request, or the loop would not advance.
    const int rowsPerRequest = int(std::clamp<std::size_t>(fit, 1, std::size_t(rect.height())));
    for (int done = 0; done < rect.height(); done += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, rect.height() - done);
        // Rows are packed without gaps because PutImage has no stride. xcb is done with the buffer
        // when the call returns, so the next round can reuse it.
        r_->rows.resize(std::size_t(rect.width()) * std::size_t(count));
        for (int row = 0; row < count; ++row)
            std::memcpy(r_->rows.data() + std::size_t(row) * std::size_t(rect.width()),
                        first + std::size_t(done + row) * std::size_t(stride), rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(count), static_cast<std::int16_t>(rect.left()),
                      static_cast<std::int16_t>(rect.top() + done), 0, 32, static_cast<std::uint32_t>(rowBytes * count),
                      reinterpret_cast<const std::uint8_t*>(r_->rows.data()));
    }
}

void XServerPresent::putPixels(const QRect& rect, const std::uint32_t* pixels) {
    const QRect inside = rect & QRect(QPoint(0, 0), r_->windowSize);
    // A rectangle that reaches outside the window is dropped whole, not clipped.
    if (inside != rect || rect.isEmpty() || !pixels || xcb_connection_has_error(r_->connection) || !ensureStage())
        return;
    putRows(r_->stage.pixmap, r_->stage.gc, rect, pixels, rect.width());
    // Recorded so that showFrame() copies it. Calls made later in a frame cover earlier ones where
    // they overlap.
    r_->addStaged(rect);
}

// Leaves the stage and its list alone, so a frame being put together still appears only with
// showFrame(). `pixels` holds just the rectangle, row after row.
void XServerPresent::showPixels(const QRect& rect, const std::uint32_t* pixels) {
    if (!rect.isEmpty() && pixels && !xcb_connection_has_error(r_->connection))
        putRows(r_->window, r_->windowGc, rect, pixels, rect.width());
}

void XServerPresent::drawPicture(const std::vector<QRect>& into) {
    if (!r_->picture.picture || xcb_connection_has_error(r_->connection) || !ensureStage()) return;
    xcb_connection_t* c = r_->connection;
    const QRect window(QPoint(0, 0), r_->windowSize);
    // The source position of each window pixel is its own, through the picture's transform.
    for (const QRect& wanted : into) {
        const QRect r = wanted & window;
        if (r.isEmpty()) continue;
        // Source and target positions are equal because the picture's transform does the scaling.
        // The SRC operator replaces the stage's pixels, alpha included, instead of blending with
        // them.
        xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, r_->picture.picture, XCB_NONE, r_->stage.picture,
                             static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()), 0, 0,
                             static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                             static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height()));
        r_->addStaged(r);
    }
}

void XServerPresent::showFrame() {
    if (r_->staged.empty() || xcb_connection_has_error(r_->connection)) return;
    xcb_connection_t* c = r_->connection;
    // One request copies the whole frame: the compositor learns of it as one change of the window, however many
    // parts it was put together from. The clip keeps the copy to those parts.
    xcb_render_set_picture_clip_rectangles(c, r_->windowPicture, 0, 0, static_cast<std::uint32_t>(r_->staged.size()),
                                           r_->staged.data());
    // Names the whole window from (0, 0), and the clip set above limits it. That clip stays on the
    // window's picture until the next frame replaces it; showPixels() draws with windowGc and is
    // not affected.
    xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, r_->stage.picture, XCB_NONE, r_->windowPicture, 0, 0, 0, 0, 0, 0,
                         static_cast<std::uint16_t>(r_->windowSize.width()),
                         static_cast<std::uint16_t>(r_->windowSize.height()));
    // The stage keeps its pixels, but the next frame shows only what is drawn for it.
    r_->staged.clear();
}

// Sends what is buffered without waiting for the server to carry it out.
void XServerPresent::flush() { xcb_flush(r_->connection); }

// Uses no state of an object, and does nothing without an X11 connection.
void XServerPresent::flushAll() {
    if (xcb_connection_t* c = connectionOf()) xcb_flush(c);
}

// Tells which picture pixels the server may read to fill the given window rectangles. Empty
// results are left out, so the entries need not match `into` by index, and they may overlap.
// Scales must not be negative, or the corners would swap.
std::vector<QRect> XServerPresent::pixelsRead(const std::vector<QRect>& into, const Mapping& m, QSize size) {
    std::vector<QRect> read;
    const QRect picture(QPoint(0, 0), size);
    // A window pixel's centre maps to p; the filter reads the pixels whose centres lie on either side of it.
    const auto first = [](double scale, double offset, int at) {
        return int(std::floor(scale * (at + 0.5) + offset - 0.5));
    };
    for (const QRect& r : into) {
        if (r.isEmpty()) continue;
        // `first` is the lower of the two pixels read and the one after it the upper; one more on
        // each side is margin. At scale 0.5 and offset 0, window pixels 100 to 199 give 49 and 99,
        // widened to 48 and 101.
        const int x0 = first(m.scaleX, m.offsetX, r.left()) - 1, x1 = first(m.scaleX, m.offsetX, r.right()) + 2;
        const int y0 = first(m.scaleY, m.offsetY, r.top()) - 1, y1 = first(m.scaleY, m.offsetY, r.bottom()) + 2;
        // Both corners are inclusive, matching right() and bottom(), which name the last pixel and
        // not the one after it.
        const QRect texels = QRect(QPoint(x0, y0), QPoint(x1, y1)) & picture;
        if (!texels.isEmpty()) read.push_back(texels);
    }
    return read;
}

} // namespace vo
