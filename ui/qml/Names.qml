pragma Singleton
import QtQuick
import ZoneRemote

// How the screens name what the core shows: the user's names in place of the core's defaults,
// and what a placeholder means in place of the placeholder. The widgets keep their texts.
QtObject {
    // What the store holds for a result slot that was never filled.
    readonly property string emptyAddress: "192.168.0.0"

    function text(widget: string): string {
        const w = Bridge.widgets[widget];
        return w ? w.text : "";
    }
    // Whether an image widget shows the picture of that name.
    function shows(widget: string, picture: string): bool {
        const w = Bridge.widgets[widget];
        return w ? String(w.picture).endsWith("/" + picture + ".svg") : false;
    }
    function selectedUnit(): int {
        for (let unit = 1; unit <= 3; ++unit)
            if (shows("masterbutton0" + unit, "MASTER_ON"))
                return unit;
        return 1;
    }
    function unitName(unit: int): string {
        return text(["m1", "s1", "s2"][unit - 1]);
    }
    // A name the user gave, or "" for the core's own default such as "ZONE7" or "source4".
    function given(name: string, defaultPattern: var): string {
        return defaultPattern.test(name) ? "" : name;
    }
    function zoneName(name: string): string {
        return given(name, /^ZONE\d+$/);
    }
    function sourceName(name: string): string {
        return given(name, /^(source|Source)\d$/);
    }
    // "Zone 1 of SLAVE 1, Porch"
    function zone(zone: int, name: string): string {
        const given = zoneName(name);
        const unit = unitName(selectedUnit());
        return "Zone " + zone + (unit !== "" ? " of " + unit : "") + (given !== "" ? ", " + given : "");
    }
    function slotAddress(address: string): string {
        return address === "" || address === emptyAddress ? "Empty slot" : address;
    }
    // A result slot's name, or "" while it has the core's own " toggle IP1" … " toggle IP3".
    function slotName(name: string): string {
        return given(name, /^ toggle IP\d$/);
    }
    function savedName(name: string, number: int): string {
        return name === "" || name === "name" ? "Saved connection " + number : name;
    }
    function savedAddress(address: string): string {
        return address === "" || address === "IP" ? "No address" : address;
    }
}
