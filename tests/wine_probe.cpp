// Asks Windows itself about the program, for the checks that run it under
// Wine: its window, its version record and icons, the fonts installed and
// what they draw, and the clipboard.
//
//   wine_probe window TITLE          the window's client area on screen, the
//                                    screen's dots per inch and the window's icons
//   wine_probe gone TITLE            waits until no window has that title
//   wine_probe version EXE           the version record
//   wine_probe icons EXE             the icon groups and their images
//   wine_probe font FACE             whether a font is installed, and its kind
//   wine_probe text FACE PIXELS TEXT the text in that font, as rows of '#' and '.'
//   wine_probe clipboard             the clipboard's text
//   wine_probe shortcut LNK          a shortcut's target, folder and icon
//
// Prints "key: value" lines; exits 1 with the reason on stderr.
#include <cstdio>
#include <string>
#include <vector>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace {

// The length is passed explicitly, so no closing zero is counted and the result is exactly size
// bytes long. For an empty text the call returns 0 and the result is empty.
std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "wine_probe: %s\n", why.c_str());
    return 1;
}

// Waits about ten seconds for the window to appear, or with present false to disappear. Null
// therefore means failure for window() and success for gone().
HWND waitForWindow(const std::wstring& title, bool present)
{
    for (int tries = 0; tries < 100; ++tries) {
        HWND window = FindWindowW(nullptr, title.c_str());
        if ((window != nullptr) == present)
            return window;
        Sleep(100);
    }
    // After the last pause, a wait for disappearance looks once more, so the result is the window
    // still standing, or null if it has just gone.
    return present ? nullptr : FindWindowW(nullptr, title.c_str());
}

// The icon's size as "32x32", or "none" for a null handle or one Windows cannot describe. The icon
// itself stays with the caller.
std::string iconSize(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return "none";
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // GetIconInfo makes new bitmaps that the caller must delete. The colour one may be null, as
    // for a black and white icon, which is why the size above can come from the mask.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

// A function of Windows 10's user32, looked up at run time like any the
// toolchain's headers may not declare.
template <typename Function> Function user32Function(const char* name)
{
    // user32 is already loaded in this process, so its handle is only looked up and needs no
    // freeing. The result is null where the function is not exported, and callers must test for
    // that.
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    // Goes through a plain function pointer type because compilers may warn about a direct cast
    // between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

int window(const std::wstring& title)
{
    HWND window = waitForWindow(title, true);
    if (window == nullptr)
        return fail("no window \"" + utf8(title) + "\"");
    // The program shows the window, and gives it its icons, a moment after
    // making it.
    for (int tries = 0; tries < 50 && !IsWindowVisible(window); ++tries)
        Sleep(100);
    // The loop above gives up after about five seconds and carries on even if the window is still
    // hidden. This pause is for the icons, which visibility says nothing about.
    Sleep(500);
    RECT client{};
    // A client rectangle starts at 0,0, so right and bottom are its width and height. Its place on
    // the screen has to come from ClientToScreen.
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    std::printf("client_origin: %ld %ld\n", origin.x, origin.y);
    std::printf("client_size: %ld %ld\n", client.right, client.bottom);
    std::printf("dpi: %d\n", dpi);
    // The window's own dots per inch: the screen's where the program is aware of them,
    // 96 where Wine would enlarge it instead.
    const auto windowDpi = user32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // Without the function the line is left out and the rest is still printed.
    if (windowDpi != nullptr)
        std::printf("window_dpi: %u\n", windowDpi(window));
    // The window answers with the icons it was given, or 0 for none. The handles remain the
    // window's, so they are not destroyed here.
    const auto small = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    const auto big = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    std::printf("icon_small: %s\nicon_big: %s\n", iconSize(small).c_str(), iconSize(big).c_str());
    // Says whether a handle came back at all, since iconSize gives "none" both for no icon and for
    // one it cannot read.
    std::printf("icon_handles: %s %s\n", small ? "small" : "-", big ? "big" : "-");
    return 0;
}

int gone(const std::wstring& title)
{
    if (waitForWindow(title, false) != nullptr)
        return fail("the window \"" + utf8(title) + "\" is still there");
    std::printf("gone: %s\n", utf8(title).c_str());
    return 0;
}

std::wstring versionString(const std::vector<BYTE>& record, const std::wstring& path)
{
    void* value = nullptr;
    UINT length = 0;
    // The value points into the record, so the record must outlive its use; returning a wstring
    // copies the text out.
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || length == 0)
        return L"(missing)";
    return static_cast<const wchar_t*>(value);
}

int version(const std::wstring& file)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    if (size == 0)
        return fail("no version record in " + utf8(file));
    std::vector<BYTE> record(size);
    GetFileVersionInfoW(file.c_str(), 0, size, record.data());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block holds the fixed part of the record. Each version is four 16-bit numbers
    // packed in two DWORDs: 0x00010002 in the upper one prints as 1.2.
    VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length);
    std::printf("file_version: %u.%u.%u.%u\n", unsigned(HIWORD(fixed->dwFileVersionMS)),
                unsigned(LOWORD(fixed->dwFileVersionMS)), unsigned(HIWORD(fixed->dwFileVersionLS)),
                unsigned(LOWORD(fixed->dwFileVersionLS)));
    std::printf("product_version: %u.%u.%u.%u\n", unsigned(HIWORD(fixed->dwProductVersionMS)),
                unsigned(LOWORD(fixed->dwProductVersionMS)),
                unsigned(HIWORD(fixed->dwProductVersionLS)),
                unsigned(LOWORD(fixed->dwProductVersionLS)));

    WORD* translations = nullptr;
    VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                   reinterpret_cast<void**>(&translations), &length);
    // The length is in bytes and each translation is a pair of WORDs, language then code page.
    // Four bytes give two WORDs and one pass; a lone WORD at the end is ignored.
    for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
        std::printf("translation: %04X %u\n", unsigned(translations[i]),
                    unsigned(translations[i + 1]));
    // The strings are read from one fixed table, 0409 for US English and 04B0 for Unicode,
    // whatever the translation lines say. A string absent from it prints as "(missing)".
    for (const wchar_t* key : {L"FileVersion", L"ProductVersion", L"ProductName"}) {
        std::printf("%s: %s\n", utf8(key).c_str(),
                    utf8(versionString(record, std::wstring(L"\\StringFileInfo\\040904B0\\") + key))
                        .c_str());
    }
    return 0;
}

#pragma pack(push, 2)
// One image's entry as it lies in an icon group resource, 14 bytes long. Without the packing the
// compiler would pad it to 16, and each entry after the first would be read from the wrong place.
// The last field is the resource id of the image.
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Called once for each icon group. Prints on one line, for each image, the size its entry declares
// and the size of the icon made from it, such as "48x48/48x48".
BOOL CALLBACK printIconGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR)
{
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    // The group opens with three WORDs, the last of them the number of images, so the count is at
    // byte 4 and the entries start at byte 6.
    const WORD count = *reinterpret_cast<const WORD*>(data + 4);
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(data + 6);
    std::printf("icon_group:");
    for (WORD i = 0; i < count; ++i) {
        // A byte cannot hold 256, so the format stores it as 0.
        const int width = entries[i].width ? entries[i].width : 256;
        const int height = entries[i].height ? entries[i].height : 256;
        // Windows itself makes an icon from each image.
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3));
        // TRUE asks for an icon and not a cursor. If Windows cannot make one, the handle is null
        // and iconSize prints "none" beside the declared size.
        HICON icon = CreateIconFromResourceEx(
            static_cast<PBYTE>(LockResource(LoadResource(module, image))),
            SizeofResource(module, image), TRUE, 0x00030000, width, height, LR_DEFAULTCOLOR);
        std::printf(" %dx%d/%s", width, height, iconSize(icon).c_str());
        if (icon)
            DestroyIcon(icon);
    }
    std::printf("\n");
    // TRUE carries the enumeration on to the next group.
    return TRUE;
}

int icons(const std::wstring& file)
{
    // Opened as data only: none of the file's code runs, but its resources can be read. The module
    // must stay loaded while the groups are printed, since LockResource gives pointers into it.
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return fail("cannot open " + utf8(file));
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), printIconGroup, 0);
    FreeLibrary(module);
    return 0;
}

int CALLBACK noteFontKind(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM kind)
{
    *reinterpret_cast<DWORD*>(kind) = type;
    // Zero stops the enumeration, as the first match is enough to tell the kind.
    return 0;
}

int font(const std::wstring& face)
{
    LOGFONTW wanted{};
    // With this character set the face is matched whichever sets it covers.
    wanted.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer name to 31 characters and a closing zero, the most the field can hold.
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    // All bits set means the callback was never called, so the font is missing. It has to be
    // tested before the flags below, because it would match each of them.
    DWORD kind = ~DWORD(0);
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFontKind, reinterpret_cast<LPARAM>(&kind), 0);
    ReleaseDC(nullptr, screen);
    const char* name = kind == ~DWORD(0)            ? "missing"
                       : (kind & TRUETYPE_FONTTYPE) ? "truetype"
                       : (kind & RASTER_FONTTYPE)   ? "raster"
                                                    : "vector";
    std::printf("font: %s %s\n", utf8(face).c_str(), name);
    return 0;
}

int text(const std::wstring& face, int pixels, const std::wstring& line)
{
    constexpr int width = 600;
    constexpr int height = 80;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so y counts downwards as in the printed
    // rows. At 32 bits a pixel the rows need no padding, so y * width + x finds a pixel.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    // A new bitmap is all zeros, which is black, and black text would not show on it.
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    // A negative height asks for the height of the characters without the extra space above them.
    // Smoothing is turned off so that pixels are either ink or background and the rows can be
    // compared exactly.
    HFONT handle = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                               DEFAULT_PITCH, face.c_str());
    SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 10, 10, line.c_str(), int(line.size()));
    // GDI may hold drawing calls back in a batch. They must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    const auto* pixelsAt = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        std::string row;
        // Only the three colour bytes are compared, since the fourth carries no colour. Anything
        // but pure white counts as ink.
        for (int x = 0; x < width; ++x)
            row += (pixelsAt[y * width + x] & 0xFFFFFF) == 0xFFFFFF ? '.' : '#';
        std::printf("%s\n", row.c_str());
    }
    DeleteObject(handle);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}

int clipboard()
{
    if (!OpenClipboard(nullptr))
        return fail("cannot open the clipboard");
    std::wstring content;
    // The memory belongs to the clipboard, so the text is copied while it is locked and before the
    // clipboard is closed, and is not freed here. With no text there, an empty line is printed.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        content = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    std::printf("%s\n", utf8(content).c_str());
    return 0;
}

int shortcut(const std::wstring& file)
{
    if (FAILED(CoInitialize(nullptr)))
        return fail("no COM");
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int status = 0;
    // Each step needs the one before it, so the chain stops at the first failure. Pointers not
    // reached stay null, which the releases below rely on.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) ||
        FAILED(persist->Load(file.c_str(), STGM_READ))) {
        status = fail("cannot read the shortcut " + utf8(file));
    } else {
        wchar_t path[MAX_PATH] = {};
        int index = 0;
        link->GetPath(path, MAX_PATH, nullptr, 0);
        std::printf("target: %s\n", utf8(path).c_str());
        // The buffer is shared by the three queries. Emptying it keeps a query that writes nothing
        // from printing the previous answer.
        path[0] = 0;
        link->GetWorkingDirectory(path, MAX_PATH);
        std::printf("folder: %s\n", utf8(path).c_str());
        path[0] = 0;
        link->GetIconLocation(path, MAX_PATH, &index);
        std::printf("icon: %s,%d\n", utf8(path).c_str(), index);
    }
    // Each interface holds its own reference and is released separately, before COM closes.
    if (persist != nullptr)
        persist->Release();
    if (link != nullptr)
        link->Release();
    CoUninitialize();
    return status;
}

} // namespace

int main()
{
    // Places and sizes in the screen's own pixels at every scale, as the program, which is
    // aware of the screen's dots per inch, has them.
    SetProcessDPIAware();
    int count = 0;
    // The arguments are taken from the wide command line, because those passed to main are in the
    // system's code page and could lose characters of a title or text.
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> args(arguments, arguments + count);
    // The array and its strings are one block, freed once they have been copied.
    LocalFree(arguments);
    // With no arguments the command is empty, matches nothing and falls through to the usage
    // message. The counts below include the program's own name, so "text" with its three arguments
    // makes 5.
    const std::wstring command = count > 1 ? args[1] : L"";
    if (command == L"window" && count == 3)
        return window(args[2]);
    if (command == L"gone" && count == 3)
        return gone(args[2]);
    if (command == L"version" && count == 3)
        return version(args[2]);
    if (command == L"icons" && count == 3)
        return icons(args[2]);
    if (command == L"font" && count == 3)
        return font(args[2]);
    if (command == L"text" && count == 5)
        return text(args[2], std::stoi(args[3]), args[4]);
    if (command == L"clipboard" && count == 2)
        return clipboard();
    if (command == L"shortcut" && count == 3)
        return shortcut(args[2]);
    return fail("usage: wine_probe window|gone|version|icons|font|text|clipboard|shortcut ...");
}
