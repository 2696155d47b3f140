// A small UI Automation client, as a screen reader on Windows is one: what
// the program's window tells UI Automation, for the checks that run it
// under Wine.
//
//   uia_probe tree TITLE           every element under the window, one a line:
//                                  "element: CONTROL_TYPE | NAME"
//   uia_probe notifications TITLE  whether this UI Automation takes a handler
//                                  for notification events (the announcements)
//
// Prints "key: value" lines; exits 1 with the reason on stderr.
#include <cstdio>
#include <string>

#include <initguid.h>
#include <ole2.h>
#include <uiautomation.h>
#include <windows.h>

namespace {

// A null text gives an empty string, since a BSTR may be null when a property is empty.
std::string utf8(const wchar_t* text)
{
    if (text == nullptr)
        return {};
    // A length of -1 makes the count include the closing zero, so "ab" gives 3 and the string is
    // made 2 long. The second call writes all 3 bytes, its zero falling on the string's own
    // terminator. A failed count gives 0 and an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// Returns the exit status, so a caller can report and leave in one statement.
int fail(const std::string& why)
{
    std::fprintf(stderr, "uia_probe: %s\n", why.c_str());
    return 1;
}

std::string hex(HRESULT result)
{
    // Room for "0x", eight digits and the closing zero, 11 characters in all.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// The COM pointers this probe holds, released when it goes.
template <typename T> class Held
{
public:
    Held() = default;
    // Not copyable: two holders of one pointer would each release the single reference.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (pointer_ != nullptr)
            pointer_->Release();
    }
    // For calls that hand back a new reference through an out parameter. It does not release what
    // is already held, so use it only while the holder is empty.
    T** out() { return &pointer_; }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }

private:
    T* pointer_ = nullptr;
};

// One BSTR property of an element, as UTF-8.
template <typename Getter> std::string text(IUIAutomationElement* element, Getter getter)
{
    // The getter passes ownership of the string to the caller, so it is converted first and then
    // freed. SysFreeString accepts null. A failed call gives "?", which keeps the element's line
    // in the listing.
    BSTR value = nullptr;
    if (FAILED((element->*getter)(&value)))
        return "?";
    std::string result = utf8(value);
    SysFreeString(value);
    return result;
}

std::string controlType(IUIAutomationElement* element)
{
    CONTROLTYPEID type = 0;
    if (FAILED(element->get_CurrentControlType(&type)))
        return "?";
    switch (type) {
    case UIA_ButtonControlTypeId:
        return "button";
    case UIA_TextControlTypeId:
        return "text";
    case UIA_GroupControlTypeId:
        return "group";
    case UIA_ImageControlTypeId:
        return "image";
    case UIA_MenuBarControlTypeId:
        return "menu bar";
    case UIA_MenuItemControlTypeId:
        return "menu item";
    case UIA_WindowControlTypeId:
        return "window";
    case UIA_PaneControlTypeId:
        return "pane";
    case UIA_TitleBarControlTypeId:
        return "title bar";
    default:
        // A type without a name here is printed as its number, so it still shows up in the output.
        return std::to_string(type);
    }
}

// Looks for a top-level window by its whole title, up to 100 times with 100 ms between, so about
// ten seconds, then gives null. The program may still be starting when the probe runs.
HWND waitForWindow(const std::wstring& title)
{
    for (int tries = 0; tries < 100; ++tries) {
        if (HWND window = FindWindowW(nullptr, title.c_str()))
            return window;
        Sleep(100);
    }
    return nullptr;
}

int tree(IUIAutomation* automation, IUIAutomationElement* window)
{
    // A condition that is true for each element, so FindAll filters nothing out. The subtree scope
    // takes in the window itself as well as its descendants.
    Held<IUIAutomationCondition> all;
    if (FAILED(automation->CreateTrueCondition(all.out())))
        return fail("no condition");
    Held<IUIAutomationElementArray> found;
    const HRESULT result = window->FindAll(TreeScope_Subtree, all.get(), found.out());
    // FindAll can succeed and still hand back no array, so both are checked before the array is
    // used.
    if (FAILED(result) || found.get() == nullptr)
        return fail("FindAll failed: " + hex(result));
    int count = 0;
    found->get_Length(&count);
    for (int index = 0; index < count; ++index) {
        // Declared inside the loop so that each element is released at the end of its pass. One
        // that cannot be fetched prints no line but still counts in the total below.
        Held<IUIAutomationElement> element;
        if (FAILED(found->GetElement(index, element.out())))
            continue;
        std::printf("element: %s | %s\n", controlType(element.get()).c_str(),
                    text(element.get(), &IUIAutomationElement::get_CurrentName).c_str());
    }
    std::printf("elements: %d\n", count);
    return 0;
}

// Takes nothing: only asked whether UI Automation accepts it.
class NotificationHandler final : public IUIAutomationNotificationEventHandler
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_IUIAutomationNotificationEventHandler) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts, because the handler lives on the stack of notifications() and must not be
    // deleted by a release. Its lifetime is that of the function, not of the references to it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement*, NotificationKind,
                                                      NotificationProcessing, BSTR display,
                                                      BSTR) override
    {
        std::printf("notification: %s\n", utf8(display).c_str());
        // Output to a pipe is buffered, so the line is pushed out at once for whoever is reading
        // it.
        std::fflush(stdout);
        return S_OK;
    }
};

int notifications(IUIAutomation* automation, IUIAutomationElement* window)
{
    Held<IUIAutomation5> automation5;
    // A missing interface is an answer and not a failure: it is printed and the exit status stays
    // 0.
    if (FAILED(automation->QueryInterface(IID_IUIAutomation5,
                                          reinterpret_cast<void**>(automation5.out())))) {
        std::printf("notification_handler: no IUIAutomation5\n");
        return 0;
    }
    NotificationHandler handler;
    const HRESULT result =
        automation5->AddNotificationEventHandler(window, TreeScope_Subtree, nullptr, &handler);
    std::printf("notification_handler: %s\n", SUCCEEDED(result) ? "taken" : hex(result).c_str());
    // The handler must be taken off before this function returns, since UI Automation would
    // otherwise keep a pointer to a stack object that is gone.
    if (SUCCEEDED(result))
        automation5->RemoveNotificationEventHandler(window, &handler);
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 3)
        return fail("usage: uia_probe tree|notifications TITLE");
    const std::wstring command = arguments[1];
    // Checked before COM starts and before the wait for the window, so a mistyped command fails at
    // once.
    if (command != L"tree" && command != L"notifications")
        return fail("unknown command");
    // In the multithreaded apartment calls can come in on other threads, so the probe needs no
    // message loop.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return fail("no COM");
    // Kept outside the inner block, whose end releases the held pointers. They must go before
    // CoUninitialize, and the status must outlast them.
    int status = 0;
    {
        // The newer object, where there is one, answers for the newer
        // interfaces, the notification events' among them.
        Held<IUIAutomation> automation;
        const auto create = [&automation](REFCLSID id) {
            return SUCCEEDED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                              reinterpret_cast<void**>(automation.out())));
        };
        if (!create(CLSID_CUIAutomation8) && !create(CLSID_CUIAutomation)) {
            // Neither class could be created, so automation holds nothing and its destructor has
            // nothing to release after COM has closed.
            CoUninitialize();
            return fail("no UI Automation");
        }
        HWND handle = waitForWindow(arguments[2]);
        Held<IUIAutomationElement> window;
        if (handle == nullptr)
            status = fail("no window \"" + utf8(arguments[2]) + "\"");
        else if (FAILED(automation->ElementFromHandle(handle, window.out())))
            status = fail("no element for the window");
        else
            status = command == L"tree" ? tree(automation.get(), window.get())
                                        : notifications(automation.get(), window.get());
    }
    CoUninitialize();
    return status;
}
