"use strict";

// Starts the program in the page and shows, in turn, the portrait while it
// loads, its window, and a line once it has ended.
(() => {
    const parts = ["loading", "failed", "screen", "ended"].map((id) => document.getElementById(id));
    const [loading, failed, screen, ended] = parts;
    const show = (part) => parts.forEach((each) => { each.hidden = each !== part; });
    const end = () => {
        show(ended);
        document.getElementById("again").focus();
    };

    window.addEventListener("glyphwise-ended", end);
    document.getElementById("again").addEventListener("click", () => window.location.reload());

    const fail = (reason) => {
        document.getElementById("reason").textContent = reason;
        show(failed);
    };
    show(loading);
    qtLoad({
        qt: {
            entryFunction: window.glyphwise_entry,
            containerElements: [screen],
            onLoaded: () => show(screen),
            onExit: (exit) => (exit.crashed ? fail(exit.text ?? "it stopped.") : end()),
        },
    }).catch((error) => fail(String(error)));
})();
