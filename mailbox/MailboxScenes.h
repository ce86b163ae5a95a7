#pragma once
// The mailbox of the main menu: fills MenuSocialParts::addMailbox (core/MenuSocialLink.h), which
// the menu's builder calls; the screen comes from data/mailbox/mailbox.json.
void RegisterMailboxScenes();
