"use strict";

// Starts the program in the page and shows, in turn, the portrait while it
// loads, its window, and a line once it has ended. The program fits its
// window to the page's screen element, as large as it fits; the page gives it
// the room: the heading gives way where the window is bound by the page's
// height (a desktop, a phone on its side), and stands above it where the
// width bounds it (held upright); there a phone is told that turning it
// makes the buttons larger.
(() => {
    const parts = ["loading", "failed", "screen", "ended"].map((id) => document.getElementById(id));
    const [loading, failed, screen, ended] = parts;
    const header = document.querySelector("header");
    const turn = document.getElementById("turn");
    const show = (part) => parts.forEach((each) => { each.hidden = each !== part; });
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
    const wantsTurn = ({ room, frame, clientWidth }) => touch.matches &&
        window.innerHeight > window.innerWidth && tight(room.width, frame.width) &&
        clientWidth * letterSide < comfortable;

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

    // The program comes compressed, for servers that do not compress; one
    // that sent it inflated already (marking .gz files as gzip-encoded) is
    // served as well.
    const inflated = async (response, type) => {
        if (!response.ok) {
            throw new Error(`${response.url} gave ${response.status} ${response.statusText}`);
        }
        const reader = response.body.getReader();
        const first = await reader.read();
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
                const { done, value } = await reader.read();
                if (done) {
                    controller.close();
                } else {
                    controller.enqueue(value);
                }
            },
            cancel: (reason) => reader.cancel(reason),
        });
        const gzipped = head[0] === 0x1f && head[1] === 0x8b;
        if (gzipped && typeof DecompressionStream === "undefined") {
            throw new Error("it cannot inflate the program (it has no DecompressionStream).");
        }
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
    // without a network. On a first visit it fetches them, and the program
    // is loaded from what it kept; on a later one the program loads from
    // what was kept, and only then the worker looks for a newer build, which
    // it keeps for the next visit.
    const workers = navigator.serviceWorker;
    const keep = async () => {
        const registration = await workers.register("sw.js");
        const worker = registration.installing || registration.waiting;
        if (workers.controller || !worker) {
            return;
        }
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

    const start = async () => {
        if (workers && !returning) {
            await keep().catch(() => {});
            performance.mark("glyphwise-kept");
        }
        const fetched = fetch("glyphwise.wasm.gz");
        const module = compiled(fetched);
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
                    performance.mark("glyphwise-loaded");
                    screen.classList.add("fitting");
                    show(screen);
                    fit();
                },
                onExit: (exit) => (exit.crashed ? fail(exit.text ?? "it stopped.") : end()),
            },
        });
        // Qt follows the browser's window, not the screen element: where the
        // page gives the element more room or less, Qt is told.
        new ResizeObserver(() => instance.qtResizeContainerElement(screen)).observe(screen);
    };
    show(loading);
    start().catch((error) => fail(error.message ?? String(error)));
})();
