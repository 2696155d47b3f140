"use strict";

// Starts the program in the page and shows, in turn, the portrait while it
// loads, its window, and a line once it has ended. The program fits its
// window to the page's screen element, as large as it fits; the page gives it
// the room: the heading gives way where the window is bound by the page's
// height (a desktop, a phone on its side), and stands above it where the
// width bounds it (held upright); there a touch screen whose buttons turning
// would make larger says so. While the program downloads the page shows how
// far it has come; where the download fails it offers to try again.
(() => {
    const parts = ["loading", "undownloaded", "failed", "screen", "ended"]
        .map((id) => document.getElementById(id));
    const [loading, undownloaded, failed, screen, ended] = parts;
    const header = document.querySelector("header");
    const turn = document.getElementById("turn");
    const show = (part) => {
        parts.forEach((each) => { each.hidden = each !== part; });
        if (part !== screen) {
            turn.hidden = true;
        }
    };
    const end = () => {
        show(ended);
        document.getElementById("again").focus();
    };
    const fail = (reason) => {
        document.getElementById("reason").textContent = reason;
        show(failed);
    };

    window.addEventListener("glyphwise-ended", end);
    document.getElementById("again").addEventListener("click", () => window.location.reload());

    // What the program says to a screen reader (a draw, a letter chosen, the
    // verdict), said in the page's live region: each message a new line of
    // its own, so that the same verdict twice is said twice.
    const said = document.getElementById("said");
    window.addEventListener("glyphwise-said", (event) => {
        const line = document.createElement("p");
        line.textContent = event.detail;
        said.replaceChildren(line);
    });

    // How far the download has come, in bytes of the whole, as the files'
    // responses give their lengths: told by the service worker that keeps
    // them, or counted here where the page downloads them itself.
    const progress = document.getElementById("progress");
    const received = document.getElementById("received");
    const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
    const showProgress = (done, whole) => {
        if (!(whole > 0)) {
            return;
        }
        progress.max = whole;
        progress.value = Math.min(done, whole);
        received.textContent = `Downloading Glyphwise: ${megabytes(Math.min(done, whole))} MB of ${megabytes(whole)} MB`;
    };
    const counts = new Map();
    const count = (file, done, whole) => {
        counts.set(file, { done, whole });
        const all = [...counts.values()];
        showProgress(all.reduce((sum, c) => sum + c.done, 0), all.reduce((sum, c) => sum + c.whole, 0));
    };

    // The letter buttons' side and the client area's width, in twips.
    const letterSide = 495 / 8370;
    // The least comfortable touch target, in CSS pixels, that a turn of the
    // phone is worth.
    const comfortable = 44;

    // The program's main window and its canvas, as Qt draws them in the
    // screen's shadow root.
    const measure = () => {
        const host = screen.querySelector("#qt-shadow-container");
        const windows = host && host.shadowRoot
            ? [...host.shadowRoot.querySelectorAll(".qt-window")].filter((w) => w.style.display !== "none")
            : [];
        // The title's text, as innerText says nothing of a page held unseen.
        const main = windows.find((w) => w.querySelector(".title-bar")?.textContent.trim() === "Glyphwise!");
        const canvas = main?.querySelector("canvas.qt-window-content");
        if (!canvas) {
            return null;
        }
        return { room: screen.getBoundingClientRect(), frame: main.getBoundingClientRect(),
            clientWidth: canvas.getBoundingClientRect().width };
    };
    const same = (a, b) => a && b && ["room", "frame"].every((key) =>
        ["x", "y", "width", "height"].every((side) => a[key][side] === b[key][side]));
    // The window as it stands once the program has fitted it to the room it
    // has: unchanged over a few frames. Null where no window comes.
    const settled = async () => {
        let last = null;
        let steady = 0;
        for (let frame = 0; frame < 600 && steady < 4; ++frame) {
            await new Promise(requestAnimationFrame);
            const now = measure();
            steady = same(now, last) ? steady + 1 : 0;
            last = now;
        }
        return last;
    };
    const slack = (room, size) => room - size;
    const tight = (room, size) => slack(room, size) <= Math.max(4, 0.03 * room);
    const heightBound = ({ room, frame }) => tight(room.height, frame.height) &&
        slack(room.height, frame.height) / room.height <= slack(room.width, frame.width) / room.width;
    const touch = window.matchMedia("(pointer: coarse)");
    // Turned, the view's width and height change places, and the heading
    // gives way where the height bounds the window: how much larger the
    // window would be.
    const turnedGrowth = ({ frame }) =>
        Math.min(window.innerHeight / frame.width, window.innerWidth / frame.height);
    const wantsTurn = (now) => touch.matches && tight(now.room.width, now.frame.width) &&
        now.clientWidth * letterSide < comfortable && turnedGrowth(now) > 1.1;

    // Qt's own accessibility for the page stays off until a screen reader
    // finds and presses a hidden button of Qt's: turned on here, the page
    // gives a screen reader the window's controls from the start.
    const offerToScreenReaders = (root) => {
        root.querySelectorAll("button.hidden-visually-read-by-screen-reader")
            .forEach((button) => button.click());
    };
    // Qt draws its windows' frames light grey, and their titles in the
    // page's text colour: in a dark page, the frames dark too.
    const darkFrames = `@media (prefers-color-scheme: dark) {
        .qt-window, .qt-window.has-border { background-color: #3c3c3c; border-color: #3c3c3c; }
        .title-bar .image-button img { filter: invert(1); }
    }`;
    const colourFrames = (root) => {
        if (!root.querySelector("style.glyphwise-frames")) {
            const style = document.createElement("style");
            style.className = "glyphwise-frames";
            style.textContent = darkFrames;
            root.append(style);
        }
    };
    // Qt's web accessibility makes a plain element with the name as loose
    // text for a frame or a picture: the program says which elements those
    // are, and each gets its role, with its name as its label.
    let program = null;
    const nameFramesAndPictures = (root) => {
        for (const { id, role, name } of program?.glyphwiseAccessibleRoles() ?? []) {
            const element = root.getElementById(id);
            if (element && element.getAttribute("role") !== role) {
                element.setAttribute("role", role);
                element.setAttribute("aria-label", name);
                element.textContent = "";
            }
        }
    };
    const settleQtScreen = () => {
        const root = screen.querySelector("#qt-shadow-container")?.shadowRoot;
        if (root) {
            colourFrames(root);
            offerToScreenReaders(root);
            nameFramesAndPictures(root);
        }
    };

    let fitting = 0;
    let fits = 0;
    const fit = async () => {
        const mine = ++fitting;
        header.hidden = false;
        turn.hidden = true;
        let now = await settled();
        if (mine !== fitting) {
            return;
        }
        settleQtScreen();
        if (now && heightBound(now)) {
            header.hidden = true;
            now = await settled();
        }
        if (mine === fitting && now && wantsTurn(now)) {
            turn.hidden = false;
            now = await settled();
            if (mine === fitting && now && heightBound(now)) {
                turn.hidden = true;
                await settled();
            }
        }
        if (mine === fitting) {
            screen.classList.remove("fitting");
            document.documentElement.dataset.fits = String(++fits);
            performance.mark(`glyphwise-fitted-${fits}`);
        }
    };
    window.addEventListener("resize", () => {
        if (!screen.hidden) {
            fit();
        }
    });

    // Counted where the page downloads the files itself; what the service
    // worker keeps it counts as it fetches it.
    let counting = false;
    // The program comes compressed, for servers that do not compress; one
    // that sent it inflated already (marking .gz files as gzip-encoded) is
    // served as well.
    const inflated = async (response, type) => {
        if (!response.ok) {
            throw new Error(`${response.url} gave ${response.status} ${response.statusText}`);
        }
        const file = response.url;
        const whole = Number(response.headers.get("Content-Length")) || 0;
        let done = 0;
        const reader = response.body.getReader();
        const read = async () => {
            const chunk = await reader.read();
            if (counting && !chunk.done) {
                done += chunk.value.length;
                count(file, done, whole);
            }
            return chunk;
        };
        const first = await read();
        const head = first.value ?? new Uint8Array();
        const body = new ReadableStream({
            start(controller) {
                if (first.done) {
                    controller.close();
                } else {
                    controller.enqueue(head);
                }
            },
            async pull(controller) {
                const { done: ended, value } = await read();
                if (ended) {
                    controller.close();
                } else {
                    controller.enqueue(value);
                }
            },
            cancel: (reason) => reader.cancel(reason),
        });
        const gzipped = head[0] === 0x1f && head[1] === 0x8b;
        return new Response(gzipped ? body.pipeThrough(new DecompressionStream("gzip")) : body,
            { headers: { "Content-Type": type } });
    };
    const compiled = async (fetched) => {
        const response = await inflated(await fetched, "application/wasm");
        return WebAssembly.compileStreaming
            ? WebAssembly.compileStreaming(response)
            : WebAssembly.compile(await response.arrayBuffer());
    };
    const script = (source) => new Promise((resolve, reject) => {
        const element = document.createElement("script");
        element.src = source;
        element.onload = resolve;
        element.onerror = () => reject(new Error(`${source} did not load.`));
        document.body.append(element);
    });
    const inflatedScript = async (source) => {
        const text = await (await inflated(await fetch(source), "text/javascript")).blob();
        const address = URL.createObjectURL(text);
        try {
            await script(address);
        } finally {
            URL.revokeObjectURL(address);
        }
    };

    // The service worker keeps the program's files for the page to open
    // without a network. On a first visit it fetches them, telling the page
    // how far it has come, and the program is loaded from what it kept; on a
    // later one the program loads from what was kept, and only then the
    // worker looks for a newer build, which it keeps for the next visit.
    const workers = navigator.serviceWorker;
    if (workers) {
        workers.onmessage = ({ data }) => {
            if (data?.whole) {
                showProgress(data.done, data.whole);
            }
        };
    }
    const keep = async () => {
        const registration = await workers.register("sw.js");
        const worker = registration.installing || registration.waiting;
        if (workers.controller || !worker) {
            return;
        }
        // Where the worker fails (a download cut off), the page fetches the
        // files itself: if the network is gone that fails too, and says so.
        await new Promise((resolve) => {
            workers.addEventListener("controllerchange", resolve, { once: true });
            worker.addEventListener("statechange", () => {
                if (worker.state === "redundant") {
                    resolve();
                } else if (worker.state === "activated") {
                    setTimeout(resolve, 1000);
                }
            });
        });
    };
    const returning = Boolean(workers?.controller);

    // What the program needs of a browser beyond the page's own script.
    const lacking = () => [
        [typeof WebAssembly === "object", "WebAssembly"],
        [typeof ReadableStream === "function", "streams"],
        [typeof DecompressionStream === "function", "DecompressionStream"],
    ].filter(([has]) => !has).map(([, what]) => what);
    class Unable extends Error {}
    const compileFailure = (error) => typeof WebAssembly === "object" &&
        (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError);

    let loaded = false;
    const start = async () => {
        const missing = lacking();
        if (missing.length > 0) {
            throw new Unable(`it has no ${missing.join(", ")}.`);
        }
        if (workers && !returning) {
            await keep().catch(() => {});
            performance.mark("glyphwise-kept");
        }
        counting = !workers?.controller;
        const fetched = fetch("glyphwise.wasm.gz");
        const module = compiled(fetched);
        // Qt's loader takes the module as it compiles; where the scripts fail
        // first, the download's failure is the one told.
        module.catch(() => {});
        await Promise.all([inflatedScript("glyphwise.js.gz"), script("qtloader.js"), fetched]);
        performance.mark("glyphwise-scripts");
        if (returning) {
            workers.register("sw.js").catch(() => {});
        }
        const instance = await qtLoad({
            qt: {
                entryFunction: window.glyphwise_entry,
                module,
                containerElements: [screen],
                onLoaded: () => {
                    loaded = true;
                    performance.mark("glyphwise-loaded");
                    screen.classList.add("fitting");
                    show(screen);
                    fit();
                },
                onExit: (exit) => (exit.crashed ? fail(`Glyphwise stopped: ${exit.text ?? "it crashed."}`) : end()),
            },
        });
        // Where the window settled first, its frames and pictures are named now.
        program = instance;
        const root = screen.querySelector("#qt-shadow-container")?.shadowRoot;
        if (root) {
            nameFramesAndPictures(root);
        }
        // Qt follows the browser's window, not the screen element: where the
        // page gives the element more room or less, Qt is told.
        new ResizeObserver(() => instance.qtResizeContainerElement(screen)).observe(screen);
    };
    // Anything that goes wrong before the program runs, but for a browser
    // that lacks what it needs, is a download that did not come whole.
    const failedStart = (error) => {
        const reason = error?.message ?? String(error);
        if (error instanceof Unable || compileFailure(error)) {
            fail(`This browser cannot run Glyphwise: ${reason}`);
        } else if (loaded) {
            fail(`Glyphwise stopped: ${reason}`);
        } else {
            show(undownloaded);
            document.getElementById("retry").focus();
        }
    };
    const begin = () => {
        show(loading);
        start().catch(failedStart);
    };
    document.getElementById("retry").addEventListener("click", begin);
    begin();
})();
