// PanelType: the panels' three sizes of type at one interface scale: heading, body and small.
#pragma once

class hgeFont;

struct PanelType {
    hgeFont* heading = nullptr;
    hgeFont* body = nullptr;
    hgeFont* small = nullptr;
};
